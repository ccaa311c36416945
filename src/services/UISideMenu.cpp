#include "src/services/UISideMenu.h"

#include <algorithm>

#include "engine/app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/apps/IAppLauncher.h"
#include "src/app/GameContext.h"
#include "src/app/IAppController.h"
#include "src/app/Version.h"
#include "src/local/UtilLocal.h"
#include "src/ui/UIViewManager.h"
#include "src/user/Config.h"

SHARDLANDS_REGISTER_COMPONENT(UISideMenu)

#ifndef SHARDLANDS_WEBSITE_URL
#define SHARDLANDS_WEBSITE_URL "https://velomar.github.io/shardlands"
#endif

namespace {
// Hides both pictures and then shows the one that matches the value, so a switch cannot end up
// with both lit. Either reference may be empty.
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
    // Despite its name, m_IsFirst is false until the first show and true from then on. The
    // position is recorded once, because on a later show the panel may be hidden or halfway
    // through a slide and would give the wrong target.
    if (rt && !m_IsFirst) {
        m_OriginalPos = rt->anchoredPosition;
        rt->SetAnchoredPosition({0.0f, 0.0f});
        m_IsFirst = true;
    }
    gameObject().SetActive(true);
    if (rt) rt->gameObject().SetActive(true);
    // A slide-out still waiting would deactivate the menu at its end, even though it has just been
    // opened again.
    StopAllRoutines();
    StartRoutine(CoSlideIn());
    RefreshSwitches();
    if (version) version->SetText(UtilLocal::Get(1549, {FormatArg(VersionText())}));
    if (androidMoreGames) androidMoreGames->SetActive(true);
}

void UISideMenu::HideView() {
    if (!gameObject().activeInHierarchy()) return;   // never shown: nothing slides
    StopAllRoutines();
    StartRoutine(CoSlideOut());
}

// Starts from wherever the panel is now, so reversing a slide halfway causes no jump. The previous
// tween is killed first; otherwise both would write the position.
void UISideMenu::SlideTo(glm::vec2 target, float seconds) {
    engine::RectTransform* rt = panel.get();
    if (!rt) return;
    engine::KillTweens(rt);
    engine::Ref<engine::RectTransform> ref(rt);
    engine::Ref<engine::CanvasGroup> dim(backdrop);
    const float shownX = m_OriginalPos.x;
    engine::TweenVector2(rt->anchoredPosition, target, seconds, [ref, dim, shownX](const glm::vec2& p) {
        if (auto* r = ref.get()) r->SetAnchoredPosition(p);
        // The backdrop's alpha is the share of the way travelled: with a shown x of 600, a panel
        // at 150 gives 0.25. A shown x of 0 would divide by zero, so the backdrop is then fully
        // opaque.
        if (auto* g = dim.get()) g->alpha = shownX != 0.0f ? std::clamp(p.x / shownX, 0.0f, 1.0f) : 1.0f;
    }).SetEase(engine::Ease::OutQuad).SetTarget(rt).SetOwner(LifeToken());
}

engine::Routine UISideMenu::CoSlideIn() {
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(false);   // touches wait for the panel to arrive
    SetIsBackButton(false);
    SlideTo(m_OriginalPos, kSlideInSeconds);
    // The wait matches the tween's length. A change to one without the other would give input back
    // too early or too late.
    co_await engine::Wait(kSlideInSeconds);
    SetIsBackButton(true);
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(true);
}

engine::Routine UISideMenu::CoSlideOut() {
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(false);
    SetIsBackButton(false);
    SlideTo({0.0f, 0.0f}, kSlideOutSeconds);
    co_await engine::Wait(kSlideOutSeconds);
    // Deactivated only after the slide has had its time; sooner, the panel would vanish instead of
    // sliding away. The raycaster stays off until the next slide-in ends, while the back-key flag
    // is restored here.
    gameObject().SetActive(false);
    SetIsBackButton(true);
}

void UISideMenu::RefreshSwitches() {
    // Without a context or an app there is no Config to read, and the switches keep the look they
    // have.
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

// Pushes before removing, so a screen that cannot be opened leaves the player in the menu rather
// than with nothing.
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
void UISideMenu::OnMoreGamesClick() { PushInsteadOfMenu("UIMoreGames"); }

void UISideMenu::OnConfigSoundClick() {
    // The order matters: Config changes first, then the sound service and the picture both follow
    // the value read back from it. The sound service may be absent, in which case the setting
    // still changes.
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
    // No service is told here; just the stored setting and the picture change.
    SetLook(vibrationOn, vibrationOff, config.isVibration());
}

// The copy of the save to the cloud and back comes with the game services; until then the two
// buttons only say so in the log.
void UISideMenu::OnSaveClick() { engine::Log::Info("side menu: the cloud save is not in this build yet"); }
void UISideMenu::OnLoadClick() { engine::Log::Info("side menu: the cloud load is not in this build yet"); }

void UISideMenu::OnPrivacyClick() {
    if (!Context().Launcher().OpenUrl(PrivacyAddress())) engine::Log::Warning("could not open the privacy page " + PrivacyAddress());
}

void UISideMenu::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnCloseClick", [this] { OnCloseClick(); });
    handlers.Bind("OnLandClick", [this] { OnLandClick(); });
    handlers.Bind("OnCardCollectionClick", [this] { OnCardCollectionClick(); });
    handlers.Bind("OnBgmCollectionClick", [this] { OnBgmCollectionClick(); });
    handlers.Bind("OnMoreGamesClick", [this] { OnMoreGamesClick(); });
    handlers.Bind("OnConfigSoundClick", [this] { OnConfigSoundClick(); });
    handlers.Bind("OnConfigBgmClick", [this] { OnConfigBgmClick(); });
    handlers.Bind("OnConfigVibrationClick", [this] { OnConfigVibrationClick(); });
    handlers.Bind("OnSaveClick", [this] { OnSaveClick(); });
    handlers.Bind("OnLoadClick", [this] { OnLoadClick(); });
    handlers.Bind("OnPrivacyClick", [this] { OnPrivacyClick(); });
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
}
