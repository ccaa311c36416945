#include "src/menu/UISideMenu.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/time/DateTime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/apps/IAppLauncher.h"
#include "platform/net/INetwork.h"
#include "src/services/GameServicesManager.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/services/Version.h"
#include "src/data/TableManager.h"
#include "src/lobby/UILobby.h"
#include "src/local/UtilLocal.h"
#include "src/ui/UITopCoin.h"
#include "src/user/User.h"
#include "src/user/UserSave.h"
#include "src/ui/UIViewManager.h"
#include "src/user/Config.h"

SHARDLANDS_REGISTER_COMPONENT(UISideMenu)

#ifndef SHARDLANDS_WEBSITE_URL
#define SHARDLANDS_WEBSITE_URL "https://velomar.github.io/shardlands"
#endif

namespace {
void SetLook(const engine::Ref<engine::Object>& on, const engine::Ref<engine::Object>& off, bool value) {
    if (on) on->SetActive(false);
    if (off) off->SetActive(false);
    if (value) {
        if (on) on->SetActive(true);
    } else if (off) {
        off->SetActive(true);
    }
}
}  // namespace

std::string UISideMenu::PrivacyAddress() { return std::string(SHARDLANDS_WEBSITE_URL) + "/Privacy"; }

std::string UISideMenu::VersionText() { return Version::kText; }

void UISideMenu::ShowView() {
    engine::RectTransform* rt = panel.get();
    if (rt && !m_IsFirst) {
        m_OriginalPos = rt->anchoredPosition;
        rt->SetAnchoredPosition({0.0f, 0.0f});
        m_IsFirst = true;
    }
    gameObject().SetActive(true);
    if (rt) rt->gameObject().SetActive(true);
    StopAllRoutines();
    StartRoutine(CoSlideIn());
    RefreshSwitches();
    if (version) version->SetText(UtilLocal::Get(1549, {FormatArg(VersionText())}));
    if (androidMoreGames) androidMoreGames->SetActive(true);
    // The panel's column closes up over a hidden row, so the undo button takes a place only while it shows.
    if (undoLoad) undoLoad->SetActive(UserSave::HasBeforeLoad());
}

void UISideMenu::HideView() {
    if (!gameObject().activeInHierarchy()) return;   // never shown: nothing slides
    StopAllRoutines();
    StartRoutine(CoSlideOut());
}

void UISideMenu::SlideTo(glm::vec2 target, float seconds) {
    engine::RectTransform* rt = panel.get();
    if (!rt) return;
    engine::KillTweens(rt);
    engine::Ref<engine::RectTransform> ref(rt);
    engine::Ref<engine::CanvasGroup> dim(backdrop);
    const float shownX = m_OriginalPos.x;
    engine::TweenVector2(rt->anchoredPosition, target, seconds, [ref, dim, shownX](const glm::vec2& p) {
        if (auto* r = ref.get()) r->SetAnchoredPosition(p);
        if (auto* g = dim.get()) g->alpha = shownX != 0.0f ? std::clamp(p.x / shownX, 0.0f, 1.0f) : 1.0f;
    }).SetEase(engine::Ease::OutQuad).SetTarget(rt).SetOwner(LifeToken());
}

engine::Routine UISideMenu::CoSlideIn() {
    // The buttons answer while the panel slides in: a finger that lands on one as soon as it shows
    // means it (the tap that opened the menu ends on the counter, not here).
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(true);
    SetIsBackButton(false);
    SlideTo(m_OriginalPos, kSlideInSeconds);
    co_await engine::Wait(kSlideInSeconds);
    SetIsBackButton(true);
}

engine::Routine UISideMenu::CoSlideOut() {
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(false);
    SetIsBackButton(false);
    SlideTo({0.0f, 0.0f}, kSlideOutSeconds);
    co_await engine::Wait(kSlideOutSeconds);
    gameObject().SetActive(false);
    SetIsBackButton(true);
}

void UISideMenu::RefreshSwitches() {
    if (!HasContext() || !Context().app) return;
    Config& config = Context().App().config();
    SetLook(soundOn, soundOff, config.isSound());
    SetLook(bgmOn, bgmOff, config.isBgm());
    SetLook(vibrationOn, vibrationOff, config.isVibration());
}

void UISideMenu::OnCloseClick() {
    Context().Views().RemoveView(this);
    Context().PlayOneShot("se_menuopen", 1.0f);
}

void UISideMenu::PushInsteadOfMenu(const char* viewClass) {
    UIViewManager& views = Context().Views();
    if (!views.PushViewByName(viewClass)) {
        engine::Log::Info(std::string("side menu: ") + viewClass + " is not in this build yet");
        return;
    }
    views.RemoveView(this);
}

void UISideMenu::OnLandClick() { PushInsteadOfMenu("UIMyLands"); }
void UISideMenu::OnCardCollectionClick() { PushInsteadOfMenu("UICardCollection"); }
void UISideMenu::OnBgmCollectionClick() { PushInsteadOfMenu("UIBgmCollection"); }
void UISideMenu::OnMyPicturesClick() { PushInsteadOfMenu("UIMyPictures"); }
void UISideMenu::OnMoreGamesClick() { PushInsteadOfMenu("UIMoreGames"); }
void UISideMenu::OnCloudClick() { PushInsteadOfMenu("UICloudSettings"); }
void UISideMenu::OnCreditsClick() { PushInsteadOfMenu("UICredits"); }

void UISideMenu::OnConfigSoundClick() {
    Config& config = Context().App().config();
    config.SetIsSound(!config.isSound());
    if (Context().sound) Context().sound->EnableSfx(config.isSound());
    SetLook(soundOn, soundOff, config.isSound());
}

void UISideMenu::OnConfigBgmClick() {
    Config& config = Context().App().config();
    config.SetIsBgm(!config.isBgm());
    if (Context().sound) Context().sound->EnableBgm(config.isBgm());
    SetLook(bgmOn, bgmOff, config.isBgm());
}

void UISideMenu::OnConfigVibrationClick() {
    Config& config = Context().App().config();
    config.SetIsVibration(!config.isVibration());
    SetLook(vibrationOn, vibrationOff, config.isVibration());
}

// ---- the cloud copy of the save ---------------------------------------------------------------

bool UISideMenu::TellWhenOffline() {
    if (Context().Network().Reachability() != platform::NetworkReachability::NotReachable) return false;
    Context().Views().ShowBasicToast(UtilLocal::Get(2001));
    return true;
}

// Signed in already: on at once. Otherwise the busy indicator stays up while the player signs in;
// a refusal takes it down and says so.
void UISideMenu::SignInThen(std::function<void()> next) {
    GameServicesManager& games = Context().Games();
    if (games.IsAuth()) {
        next();
        return;
    }
    Context().Views().ShowIndicator();
    engine::Ref<UISideMenu> self(this);
    games.Login([self, next = std::move(next)](bool ok) {
        UISideMenu* menu = self.get();
        if (!menu) return;
        if (ok) {
            next();
            return;
        }
        menu->Context().Views().HideIndicator();
        // A cloud folder the player chose says what is wrong with it; anything else is the sign-in.
        const platform::SignInProblem problem = menu->Context().Games().LastSignInProblem();
        menu->Context().Views().ShowBasicToast(UtilLocal::Get(problem == platform::SignInProblem::FolderNotWritable ? 2051
                                                              : problem == platform::SignInProblem::FolderMissing   ? 2052
                                                                                                                    : 2026));
    });
}

// Both confirmations get a cancel action that does nothing: a popup with only an OK action would
// run it when closed by the cancel button or the back key.
void UISideMenu::OnSaveClick() {
    if (TellWhenOffline()) return;
    engine::Ref<UISideMenu> self(this);
    Context().Views().ShowBasicPopup(
        [self] {
            if (UISideMenu* menu = self.get()) menu->SignInThen([self] {
                if (UISideMenu* m = self.get()) m->SaveData();
            });
        },
        [] {}, UtilLocal::Get(2013), UtilLocal::Get(2020));
}

void UISideMenu::SaveData() {
    UIViewManager& views = Context().Views();
    views.ShowIndicator();
    IAppController& app = Context().App();
    const std::string data = app.GetUserData();
    const engine::TimeSpan played = app.user().history.GetTotalPlayedTime();
    engine::Ref<UISideMenu> self(this);
    Context().Games().SaveGame(data, played, [self](GameServicesManager::Status status) {
        UISideMenu* menu = self.get();
        if (!menu) return;
        UIViewManager& v = menu->Context().Views();
        // Said as it ended: saved, kept another device's longer game, or not saved.
        const int text = status == GameServicesManager::Status::Success     ? 2015
                         : status == GameServicesManager::Status::KeptOther ? 2043
                                                                          : 2016;
        v.ShowBasicToast(UtilLocal::Get(text));
        v.HideIndicator();
    });
}

void UISideMenu::OnLoadClick() {
    if (TellWhenOffline()) return;
    SignInThen([self = engine::Ref<UISideMenu>(this)] {
        if (UISideMenu* menu = self.get()) menu->LoadData();
    });
}

void UISideMenu::LoadData() {
    Context().Views().ShowIndicator();
    engine::Ref<UISideMenu> self(this);
    Context().Games().LoadGame([self](GameServicesManager::Status status, const platform::SavedGameMetadata& meta, const std::string& data) {
        UISideMenu* menu = self.get();
        if (!menu) return;
        UIViewManager& views = menu->Context().Views();
        // A text this game cannot read is not offered: the player would confirm a load that can
        // only fail.
        if (status != GameServicesManager::Status::Success || data.empty() || !IsReadableCloudText(menu->Context().Tables(), data)) {
            views.ShowBasicToast(UtilLocal::Get(2018));
        } else {
            // The description is the uploader's text: shown only when it is an upload time as the
            // game writes it, so that no slot can push the warning out of the popup.
            const std::string when = IsUploadTime(meta.description) ? meta.description : UtilLocal::Get(2044);
            views.ShowBasicPopup(
                [self, data] {
                    if (UISideMenu* m = self.get()) m->ApplyDownload(data);
                },
                [] {}, UtilLocal::Get(2014), UtilLocal::Get(2019, {FormatArg(when)}));
        }
        views.HideIndicator();
    });
}

namespace {
// A reader's message about a downloaded text may quote bytes of it: only printable ASCII of it
// reaches the log.
std::string Printable(const char* message) {
    std::string out;
    for (const char* p = message; *p && out.size() < 240; ++p)
        out += (*p >= 0x20 && *p < 0x7f) ? *p : '?';
    return out;
}
}  // namespace

bool UISideMenu::IsReadableCloudText(const TableManager& tables, const std::string& data) {
    try {
        (void)UserSave::FromCloudText(tables, data);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Warning("the cloud copy cannot be loaded: " + Printable(e.what()));
        return false;
    }
}

bool UISideMenu::IsUploadTime(const std::string& description) {
    // "yyyy-MM-dd HH:mm:ss", digits where the form has them.
    constexpr std::string_view form = "0000-00-00 00:00:00";
    if (description.size() != form.size()) return false;
    for (size_t i = 0; i < form.size(); ++i) {
        const char c = description[i];
        if (form[i] == '0' ? (c < '0' || c > '9') : c != form[i]) return false;
    }
    const auto number = [&](size_t at, size_t length) { return std::stoi(description.substr(at, length)); };
    return engine::DateTime::FromParts(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2), 0,
                                       engine::DateTime::Kind::Local)
        .has_value();
}

bool UISideMenu::ReplaceRecord(const std::string& data) {
    IAppController& app = Context().App();
    UIViewManager& views = Context().Views();
    try {
        app.SetUserData(data);
    } catch (const std::exception& e) {
        // The record is as it was; nothing after this step runs.
        engine::Log::Warning("the cloud copy could not be loaded: " + Printable(e.what()));
        return false;
    }
    app.SaveAppLocalData();
    if (auto* lobby = views.GetRegistered<UILobby>()) lobby->ResetCurLandId();
    if (UITopCoin* coin = views.topCoin.get()) coin->RefreshCoin(0.0f);
    if (Context().tables)
        if (auto land = Context().Tables().GetLand(app.user().playStage.curLandId())) app.LoadLand(land->resource, nullptr);
    return true;
}

void UISideMenu::ApplyDownload(const std::string& data) {
    UIViewManager& views = Context().Views();
    // The progress the load replaces is kept first, so that the side menu can bring it back; when
    // it cannot be kept, nothing is replaced.
    if (!UserSave::KeepBeforeLoad(Context().App().user()) || !ReplaceRecord(data)) {
        views.ShowBasicToast(UtilLocal::Get(2018));
        return;
    }
    views.ShowBasicToast(UtilLocal::Get(2017));
    if (undoLoad) undoLoad->SetActive(true);
}

void UISideMenu::OnUndoLoadClick() {
    engine::Ref<UISideMenu> self(this);
    Context().Views().ShowBasicPopup(
        [self] {
            UISideMenu* menu = self.get();
            if (!menu) return;
            UIViewManager& views = menu->Context().Views();
            const std::optional<std::string> before = UserSave::ReadBeforeLoad(menu->Context().Tables());
            if (!before || !menu->ReplaceRecord(*before)) {
                views.ShowBasicToast(UtilLocal::Get(2048));
                return;
            }
            // Once: the loaded progress it replaced is not kept in turn.
            UserSave::ForgetBeforeLoad();
            if (menu->undoLoad) menu->undoLoad->SetActive(false);
            views.ShowBasicToast(UtilLocal::Get(2047));
        },
        [] {}, UtilLocal::Get(2045), UtilLocal::Get(2046));
}

void UISideMenu::OnPrivacyClick() {
    if (!Context().Launcher().OpenUrl(PrivacyAddress())) engine::Log::Warning("could not open the privacy page " + PrivacyAddress());
}

void UISideMenu::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnCloseClick", [this] { OnCloseClick(); });
    handlers.Bind("OnLandClick", [this] { OnLandClick(); });
    handlers.Bind("OnCardCollectionClick", [this] { OnCardCollectionClick(); });
    handlers.Bind("OnBgmCollectionClick", [this] { OnBgmCollectionClick(); });
    handlers.Bind("OnMyPicturesClick", [this] { OnMyPicturesClick(); });
    handlers.Bind("OnMoreGamesClick", [this] { OnMoreGamesClick(); });
    handlers.Bind("OnConfigSoundClick", [this] { OnConfigSoundClick(); });
    handlers.Bind("OnConfigBgmClick", [this] { OnConfigBgmClick(); });
    handlers.Bind("OnConfigVibrationClick", [this] { OnConfigVibrationClick(); });
    handlers.Bind("OnSaveClick", [this] { OnSaveClick(); });
    handlers.Bind("OnLoadClick", [this] { OnLoadClick(); });
    handlers.Bind("OnUndoLoadClick", [this] { OnUndoLoadClick(); });
    handlers.Bind("OnCloudClick", [this] { OnCloudClick(); });
    handlers.Bind("OnPrivacyClick", [this] { OnPrivacyClick(); });
    handlers.Bind("OnCreditsClick", [this] { OnCreditsClick(); });
}

void UISideMenu::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    engine::ReadComponentField(reader, "graphicRaycaster", graphicRaycaster);
    engine::ReadComponentField(reader, "panel", panel);
    engine::ReadComponentField(reader, "backdrop", backdrop);
    engine::ReadComponentField(reader, "version", version);
    reader.ObjectRef("soundOn", soundOn);
    reader.ObjectRef("soundOff", soundOff);
    reader.ObjectRef("bgmOn", bgmOn);
    reader.ObjectRef("bgmOff", bgmOff);
    reader.ObjectRef("vibrationOn", vibrationOn);
    reader.ObjectRef("vibrationOff", vibrationOff);
    reader.ObjectRef("androidMoreGames", androidMoreGames);
    reader.ObjectRef("undoLoad", undoLoad);
}
