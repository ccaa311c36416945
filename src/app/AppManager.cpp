#include "src/app/AppManager.h"

#include "src/lobby/DecoFraming.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

#include "engine/app/Application.h"
#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/model/PictureLink.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DeviceClock.h"
#include "engine/tween/Tweens.h"
#include "platform/Platform.h"
#include "src/app/LoadSceneController.h"
#include "src/app/UIIntroScene.h"
#include "src/data/TableManager.h"
#include "src/game/UIGame.h"
#include "src/lobby/LandController.h"
#include "src/lobby/UILandChangeLoading.h"
#include "src/lobby/UILobby.h"
#include "src/local/AppSound.h"
#include "src/local/LocalManager.h"
#include "src/local/UtilLocal.h"
#include "src/mypictures/UIMyPictures.h"
#include "src/menu/UIShareScreenShot.h"
#include "src/services/Advertising.h"
#include "src/services/CloudSettings.h"
#include "src/services/GameServicesManager.h"
#include "src/services/UtilAnalytics.h"
#include "src/services/UtilPush.h"
#include "src/ui/UIAttendanceNextPopup.h"
#include "src/ui/UIAttendanceReceivePopup.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewManager.h"
#include "src/ui/UtilString.h"
#include "src/user/Global.h"
#include "src/user/UserSave.h"

SHARDLANDS_REGISTER_COMPONENT(AppManager)

namespace {
constexpr const char* kDeviceIdKey = "device_unique_id";

// The device's unique identifier: made once, kept in the preferences.
std::string DeviceUniqueId() {
    std::string id = engine::Prefs::GetString(kDeviceIdKey);
    if (!id.empty()) return id;
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    // Each digit carries 4 random bits, so the 32 digits make a 128-bit identifier. It is stored
    // at once, and later calls return the same text from the preferences.
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    engine::Prefs::SetString(kDeviceIdKey, id);
    return id;
}
}  // namespace

AppManager::AppManager() : m_User(std::make_unique<User>()) {}

AppManager* AppManager::Running() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().scenes().FindObjectOfType<AppManager>() : nullptr;
}
AppManager::AppManager(const AppManager& other)
    : engine::Component(other),
      blurMaterial(other.blurMaterial),
      m_User(std::make_unique<User>(*other.m_User)) {}
AppManager::~AppManager() = default;

void AppManager::LoadFields(const engine::SceneReader& reader) {
    reader.ObjectRef("backUIBlur", backUIBlur);
    reader.ObjectRef("cameraOriginal", cameraOriginal);
    reader.ObjectRef("cameraZoomIn", cameraZoomIn);
    reader.ObjectRef("spawnDecoEffectPrefab", spawnDecoEffectPrefab);
    reader.ObjectRef("intro", intro);
    reader.ComponentRef("loadSceneController", loadSceneController);
    reader.ObjectRef("attendanceNoTouch", attendanceNoTouch);
}

LandController* AppManager::landController() const { return m_LandController.get(); }

// Safe to ask before Start has made the machine: with no state entered yet, the answer is Intro.
AppManager::State AppManager::state() const { return hasState() ? m_Fsm->state() : State::Intro; }

// ---- start-up ---------------------------------------------------------------------------------

void AppManager::Awake() { StartUp(); }

void AppManager::StartUp() {
    if (m_StartedUp) return;
    m_StartedUp = true;
    // The controller lives for the run: its root survives every scene change.
    engine::Object* root = &gameObject();
    while (root->parent()) root = root->parent();
    engine::Engine::Current().scenes().MarkSurvivor(*root);
    // The start screen hands over to this controller when its closing animation ends.
    if (engine::Object* o = intro.get())
        for (UIIntroScene* screen : o->GetComponentsInChildren<UIIntroScene>(true)) screen->app = engine::Ref<AppManager>(this);
    LocalManager::Instance()->Init();          // 1
    m_Tables.Init();                           // 2
    BuildContext();
    m_Context.views->SetContext(&m_Context);   // 3: every view gets the context before it starts
    m_Context.views->Init();
    Init();                                    // 4
    // A link to open: the command line's, else the address the platform opened the game with
    // (the web page's), when that names a puzzle.
    std::string link = engine::Application::HasCurrent() ? engine::Application::Current().options().address : std::string();
    if (link.empty() && engine::PictureLink::LooksLikeLink(engine::Backend::Get().OpenedAddress())) link = engine::Backend::Get().OpenedAddress();
    if (!link.empty()) SetLink(link);
    // Stage events say whether they belong to the tutorial: the player's record answers, whichever
    // record is loaded at the time (a cloud download or a script replaces it).
    UtilAnalytics::SetTutorialQuery([self = engine::Ref<AppManager>(this)] {
        const AppManager* app = self.get();
        return app && app->m_User && app->m_User->tutorial.IsProgress();
    });
    ApplySoundSwitches();                      // 5
    Advertising::Instance()->Init();          // 6
    CloudSettings::ApplySaved(platform::Platform::GameServices());   // the cloud account the player chose
    InitTopCoin();                             // 7
    UtilPush::CancelAllLocalPush();            // 8
    UtilPush::Init();
}

void AppManager::Init() {
    m_User = std::make_unique<User>();
    // A save that cannot be read has been moved aside by the loader: the player then starts as on
    // a first run, and is told once the lobby shows.
    // When it cannot, the save before it is read instead and the player is told that.
    bool firstRun = !std::filesystem::exists(Global::GetAppLocalFileName()) && !std::filesystem::exists(UserSave::PreviousFileName());
    bool fromPrevious = false;
    if (!firstRun && !UserSave::LoadAppLocalData(*m_User, m_Tables, nullptr, &fromPrevious)) {
        firstRun = true;
        m_TellSaveUnreadable = true;
    } else if (fromPrevious) {
        m_TellSaveFromPrevious = true;
        SaveAppLocalData();
    }
    if (firstRun) {
        m_User->CreateFirst(m_Tables, DeviceUniqueId());
        SaveAppLocalData();
    }
    m_User->playStage.CheckNextOpenLand(m_Tables);
}

// Init swaps the record object, so what was derived from the old one has to be applied again: the
// sound switches and the coin counter.
void AppManager::ReloadPlayer() {
    Init();                                    // 4
    ApplySoundSwitches();                      // 5
    InitTopCoin();                             // 7
}

void AppManager::InitTopCoin() {
    if (UITopCoin* coin = m_Context.views->topCoin.get()) coin->Init(m_User->userInfo.coin());
}

void AppManager::BuildContext() {
    m_Context.app = this;
    // The view stack the start-up built with the UI; a controller started without one makes its own.
    m_Context.views = UIViewManager::Running();
    if (!m_Context.views) {
        engine::Log::Info("app: there is no view stack; one is made");
        m_Context.views = engine::Object::Create("UIViewManager")->AddComponent<UIViewManager>();
    }
    // The screens live for the run, like the controller.
    engine::Object* uiRoot = &m_Context.views->gameObject();
    while (uiRoot->parent()) uiRoot = uiRoot->parent();
    engine::Engine::Current().scenes().MarkSurvivor(*uiRoot);
    m_Context.ads = Advertising::Instance();
    m_Context.games = GameServicesManager::Instance();
    m_Context.sound = &AppSound::Shared();
    m_Context.tables = &m_Tables;
}

// Dereferences without a check, so it may be called only once BuildContext has run.
UIViewManager& AppManager::Views() const { return *m_Context.views; }

bool AppManager::FrontIs(const char* typeName) const { return Views().IsFront(typeName); }

void AppManager::PushLandChangeLoading(int landId) {
    auto message = std::make_shared<ViewMessage>(ViewMessage::object());
    (*message)["land_id"] = landId;
    // The land id travels in the message, so the view has it before StartLoading is called.
    if (auto* loading = Views().PushView<UILandChangeLoading>(message)) loading->StartLoading();
}

void AppManager::EndLandChangeLoading() {
    // The cast relies on the type check just before it. With another view in front nothing
    // happens, so a call at the wrong moment does not disturb that view.
    if (FrontIs(UILandChangeLoading::kTypeName)) static_cast<UILandChangeLoading*>(Views().GetFrontView())->EndLoading();
}

void AppManager::ApplySoundSwitches() {
    m_Context.sound->EnableBgm(m_Config.isBgm());
    m_Context.sound->EnableSfx(m_Config.isSound());
}

bool AppManager::SaveAppLocalData() {
    // Callers that must know whether the change reached the file use the result. Two failures
    // before the lobby shows leave one waiting toast; a failure after that returns false without a
    // further message.
    if (UserSave::SaveAppLocalData(*m_User)) return true;
    // The reason is in the log; the player hears of it once a run, and every later save point
    // tries again.
    if (!m_ToldSaveFailed) {
        m_ToldSaveFailed = true;
        if (m_AppStarted) Views().ShowBasicToast(UtilLocal::Get(2041));
        else m_TellSaveFailed = true;    // over the start screen it would go unseen
    }
    return false;
}

bool AppManager::LoadAppLocalData() { return UserSave::LoadAppLocalData(*m_User, m_Tables); }

std::string AppManager::GetUserData() { return UserSave::GetUserData(*m_User); }

void AppManager::SetUserData(const std::string& text) { UserSave::SetUserData(*m_User, m_Tables, text); }

// ---- states -----------------------------------------------------------------------------------

void AppManager::Start() {
    // Intro and LoadLobby have only an enter step, Lobby and Game only a per-frame step. Entering
    // Lobby or Game therefore opens no view by itself: the caller pushes or removes the view and
    // then changes the state.
    m_Fsm = std::make_unique<engine::StateMachine<State>>(*this);
    m_Fsm->AddState(State::Intro, [this] { EnterIntro(); });
    m_Fsm->AddState(State::LoadLobby, [this] { EnterLoadLobby(); });
    m_Fsm->AddState(State::Lobby, {}, [this] { UpdateLobby(); });
    m_Fsm->AddState(State::Game, {}, [this] { UpdateGame(); });
    ChangeState(State::Intro);
}

void AppManager::Update() {
    if (m_Fsm) m_Fsm->Update();
}

void AppManager::ChangeState(State s) {
    // Before Start there is no machine, and the request is dropped rather than kept for later.
    if (!m_Fsm) return;
    // One line per step of the run, so a player's log shows where the game was.
    static constexpr const char* kNames[] = {"the start screen", "loading the lobby", "the lobby", "a stage"};
    // The text is picked by the state's number, so kNames must stay in the order of the State
    // enum. Asking for the current state again logs nothing, but the request still goes to the
    // machine.
    if (!m_Fsm->hasState() || m_Fsm->state() != s) engine::Log::Info(std::string("app: ") + kNames[static_cast<int>(s)]);
    m_Fsm->ChangeState(s);
}

void AppManager::EnterIntro() {
    if (engine::Object* o = intro.get()) o->SetActive(true);
    m_User->bgmCollection.PlayBgm(m_Tables, m_User->bgmCollection.playingBgmId());
}

void AppManager::GotoAppStart() { ChangeState(State::LoadLobby); }

void AppManager::EnterLoadLobby() {
    // The loading view goes up first and the load starts one second later, so the view is already
    // in place when the scenes begin to load.
    PushLandChangeLoading(m_User->playStage.curLandId());
    Invoke(1.0f, [this] { LoadLobbyFirst(); });
}

void AppManager::LoadLobbyFirst() {
    auto land = m_User->playStage.GetCurLandTable(m_Tables);
    LoadLandAppStart(land ? land->resource : std::string());
}

// Enter presses the front view's default button (a popup's OK), unless a text field has the keys.
void AppManager::PressDefaultButtonOnEnter() {
    const engine::Input& in = engine::Engine::Current().input();
    if (in.textEntryWanted() || std::find(in.editKeys().begin(), in.editKeys().end(), engine::EditKey::Enter) == in.editKeys().end())
        return;
    if (UIView* front = Views().GetFrontView()) front->PressDefaultButton();
}

// The back key in the lobby: the shown lobby offers more games; over another view it closes that.
void AppManager::UpdateLobby() {
    PressDefaultButtonOnEnter();
    if (!engine::Engine::Current().input().GetBackDown()) return;
    if (FrontIs(UILobby::kTypeName)) {
        auto* lobby = static_cast<UILobby*>(Views().GetFrontView());
        // During a decoration presentation the back key skips it, as its Skip button does.
        if (lobby->isDecoCinematic()) {
            lobby->OnDecoSkipClick();
            return;
        }
        if (!lobby->IsBackButton()) return;
        if (Views().PushViewByName("UIMoreGames")) m_Context.PlayOneShot("popup_negative", 1.0f);
        return;
    }
    if (Views().GetCount() > 1) Views().BackView();
}

// The back key in play: the play screen asks to leave; a basic popup over it closes.
void AppManager::UpdateGame() {
    PressDefaultButtonOnEnter();
    if (!engine::Engine::Current().input().GetBackDown()) return;
    if (FrontIs(UIGame::kTypeName)) {
        static_cast<UIGame*>(Views().GetFrontView())->OnCloseClick();
        return;
    }
    // The share view opened from the result closes with the back key as with its close button.
    if (FrontIs(UIBasicPopup::kTypeName) || FrontIs(UIShareScreenShot::kTypeName)) Views().BackView();
}

// ---- scenes -----------------------------------------------------------------------------------

bool AppManager::IsSceneLoaded(const std::string& sceneName) const {
    auto& scenes = engine::Engine::Current().scenes();
    engine::Scene* s = scenes.GetSceneByName(sceneName);
    // A scene can be known by name and still not be loaded, so both are checked.
    return s && s->isLoaded();
}

engine::Scene* AppManager::GetScene(const std::string& sceneName) const {
    auto& scenes = engine::Engine::Current().scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i)
        if (engine::Scene* s = scenes.GetSceneAt(i); s && s->name() == sceneName) return s;
    // The fallback means the result does not prove that the name exists. LoadLand does its own
    // search for that reason.
    return scenes.GetSceneAt(0);
}

void AppManager::ActivateScene(engine::Scene& next) {
    auto& scenes = engine::Engine::Current().scenes();
    engine::Scene& prev = scenes.activeScene();
    // Activating the active scene changes nothing: its objects keep their on and off settings, and
    // neither the controller search nor the decoration refresh runs.
    if (&prev == &next) return;
    scenes.SetActiveScene(next);
    for (engine::Object* root : prev.GetRootObjects()) root->SetActive(false);
    for (engine::Object* root : next.GetRootObjects()) {
        // Everything under the roots comes back on, also what was switched off inside them.
        root->ForEachInTree([](engine::Object& o) { o.SetActive(true); });
    }
    // Searched after the switch, when the old scene's roots are off and the new scene's are on, so
    // that the controller found belongs to the new scene.
    FindLandController();
    // Must follow the loop above, which also switched on the decorations of unsolved stages. This
    // hides them all again and shows only those that were earned.
    UpdateDeco();
}

void AppManager::FindLandController() {
    engine::Object* o = engine::Engine::Current().scenes().FindWithTag("LandController");
    LandController* lc = o ? o->GetComponent<LandController>() : nullptr;
    // A scene without a controller leaves the previous one in place, so the held controller does
    // not by itself tell which scene is active.
    if (!lc) return;
    // The effect prefab and the close-up pose belong to the main scene, so each land's controller
    // is given them here when it is found.
    m_LandController = engine::Ref<LandController>(lc);
    lc->spawnDecoEffectPrefab = spawnDecoEffectPrefab;
    lc->cameraZoomIn = cameraZoomIn;
    if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = lc->skyColor;
}

void AppManager::LoadLand(const std::string& sceneName, std::function<void(bool)> callback) {
    auto& scenes = engine::Engine::Current().scenes();
    engine::Scene* found = nullptr;
    for (int i = 0; i < scenes.sceneCount() && !found; ++i)
        if (engine::Scene* s = scenes.GetSceneAt(i); s && s->name() == sceneName) found = s;
    // No match means no callback at all, not a callback with false. When there is a match, the
    // callback runs before this method returns, even if the scene was already active.
    if (!found) return;
    ActivateScene(*found);
    if (callback) callback(true);
}

void AppManager::LoadLandAppStart(const std::string& sceneName) {
    // AppStart follows 1.5 seconds after the land is active and the loading view has been told to
    // end.
    LoadAndStart(sceneName, true, [this] { Invoke(1.5f, [this] { AppStart(); }); });
}

void AppManager::LoadEditPuzzleAppStart(const std::string& sceneName) {
    LoadAndStart(sceneName, false, [this] {
        // A duration of 0 puts the blur at its full amount at once, before the play screen is
        // pushed.
        SetActiveBlurMainCamera(true, 0.0f, 1.0f);
        if (UIGame* game = Views().PushView<UIGame>()) game->GameEditPuzzleStart();
    });
}

void AppManager::LoadAndStart(const std::string& sceneName, bool allLands, std::function<void()> start) {
    LoadSceneController* loader = loadSceneController.get();
    if (!loader) loader = gameObject().AddComponent<LoadSceneController>();
    auto loaded = [this, sceneName, allLands, start = std::move(start)](bool) {
        auto& scenes = engine::Engine::Current().scenes();
        for (int i = 0; i < scenes.sceneCount(); ++i)
            if (engine::Scene* s = scenes.GetSceneAt(i)) ActivateScene(*s);
        std::string name = sceneName;
        // The current land's scene failed to load: open the first land that did, rather than
        // leaving the player on the loading screen.
        if (allLands && !IsSceneLoaded(name)) {
            engine::Log::Error("land scene missing: " + name);
            for (auto& land : m_Tables.GetLands())
                if (IsSceneLoaded(land->resource)) {
                    name = land->resource;
                    break;
                }
        }
        LoadLand(name, [this, start](bool) {
            FindLandController();
            EndLandChangeLoading();
            if (engine::Object* o = intro.get()) {
                o->SetActive(false);
                engine::Object::Destroy(o);
            }
            start();
        });
    };
    if (allLands) loader->LoadSceneAll(m_Tables, std::move(loaded));
    else loader->LoadScene(sceneName, std::move(loaded));
}

// ---- the lobby and the game -------------------------------------------------------------------

void AppManager::AppStart() {
    // What went wrong with the save before the lobby could show, told now (one toast at a time).
    m_AppStarted = true;
    if (m_TellSaveUnreadable) Views().ShowBasicToast(UtilLocal::Get(2040));
    else if (m_TellSaveFromPrevious) Views().ShowBasicToast(UtilLocal::Get(2042));
    else if (m_TellSaveFailed) Views().ShowBasicToast(UtilLocal::Get(2041));
    m_TellSaveUnreadable = m_TellSaveFromPrevious = m_TellSaveFailed = false;
    auto& tutorial = m_User->tutorial;
    if (tutorial.IsProgress() && tutorial.state() != Tutorial::State::Tutorial1) tutorial.SetState(Tutorial::State::End);
    if (m_LinkModel) {
        StartLinkPuzzle();
        return;
    }
    // A link that does not open is told over the lobby; a new player's first stage waits for the OK.
    const int linkError = std::exchange(m_LinkError, 0);
    auto tell = [this, linkError](std::function<void()> then) {
        if (linkError) Views().ShowBasicOneButtonPopup(std::move(then), UtilLocal::Get(2330), UtilLocal::Get(linkError));
        else then();
    };
    if (tutorial.IsProgress()) {
        if (UILobby* lobby = Views().PushView<UILobby>()) lobby->HideView();
        LandZoomIn(false);
        tell([this] {
            Invoke(0.55f, [this] { AppStartTutorial01(); });
            Invoke(2.0f, [this] { AppStartTutorial02(); });
        });
        return;
    }
    Views().PushView<UILobby>();
    ChangeState(State::Lobby);
    tell([] {});
}

void AppManager::AppStartTutorial01() { LandZoomOut(true); }

void AppManager::AppStartTutorial02() {
    if (auto first = m_Tables.GetFirstStage())
        if (UILobby* lobby = Views().GetRegistered<UILobby>()) lobby->SelStage(first->id);
    ChangeState(State::Game);
}

void AppManager::StartGame(int stageId, AppReturnCallback returnCallback) {
    // The return callback is handed to the view stack with the push, before the stage starts.
    if (UIGame* game = Views().PushView<UIGame>(nullptr, std::move(returnCallback))) game->GameStart(stageId);
    ChangeState(State::Game);
}

void AppManager::StartPicture(const std::string& pictureId, const std::filesystem::path& model, AppReturnCallback returnCallback) {
    if (UIGame* game = Views().PushView<UIGame>(nullptr, std::move(returnCallback))) game->GamePictureStart(pictureId, model);
    ChangeState(State::Game);
}

void AppManager::SetLink(const std::string& link) {
    m_LinkModel.reset();
    m_LinkBest.reset();
    m_LinkError = 0;
    engine::PictureLink::Error error = engine::PictureLink::Error::None;
    std::optional<engine::PictureLink::Decoded> decoded = engine::PictureLink::Decode(link, &error);
    if (!decoded) {
        engine::Log::Warning(std::string("link: not opened: ") + engine::PictureLink::Describe(error));
        switch (error) {
            case engine::PictureLink::Error::NoPuzzle: m_LinkError = 2331; break;
            case engine::PictureLink::Error::NewerVersion: m_LinkError = 2333; break;
            case engine::PictureLink::Error::TooBig:
            case engine::PictureLink::Error::BadNumbers:
            case engine::PictureLink::Error::BadGeometry:
            case engine::PictureLink::Error::BadName: m_LinkError = 2335; break;
            default: m_LinkError = 2332; break;
        }
        return;
    }
    engine::Log::Info("link: the puzzle \"" + decoded->model.name + "\" with " + std::to_string(decoded->model.triangles.size()) +
                      " pieces" + (decoded->bestSeconds ? ", " + UIGame::TimeText(static_cast<float>(*decoded->bestSeconds)) + " to beat" : ""));
    m_LinkBest = decoded->bestSeconds;
    m_LinkModel = std::make_shared<const engine::PictureModel>(std::move(decoded->model));
}

// The link's puzzle takes the place of the lobby (and of a new player's first stage, whose
// tutorial hint it shows): the lobby waits hidden underneath.
void AppManager::StartLinkPuzzle() {
    const bool newPlayer = m_User->tutorial.IsProgress();
    if (UILobby* lobby = Views().PushView<UILobby>()) lobby->HideView();
    SetActiveBlurMainCamera(true, 0.0f, 1.0f);
    if (UIGame* game = Views().PushView<UIGame>()) game->GameLinkStart({m_LinkModel, m_LinkBest}, newPlayer);
    m_LinkModel.reset();
    m_LinkBest.reset();
    ChangeState(State::Game);
}

void AppManager::LeaveLinkPuzzle(const engine::PictureModel* keep, int playSeconds) {
    if (keep)
        if (UIMyPictures* pictures = Views().GetRegistered<UIMyPictures>()) pictures->KeepPuzzle(*keep, playSeconds);
    StartLobby();
    // A new player goes on to the tutorial's first stage, as after the start screen.
    if (m_User->tutorial.IsProgress()) {
        if (UILobby* lobby = Views().GetRegistered<UILobby>()) lobby->HideView();
        LandZoomIn(false);
        Invoke(0.55f, [this] { AppStartTutorial01(); });
        Invoke(2.0f, [this] { AppStartTutorial02(); });
    }
}

void AppManager::StartLobby() {
    // Also fine when no play screen is open; then only the state changes.
    if (UIGame* game = Views().Find<UIGame>()) Views().RemoveView(game);
    ChangeState(State::Lobby);
}

void AppManager::UpdateDeco() {
    LandController* lc = m_LandController.get();
    if (!lc) return;
    lc->HideDecoAll();
    const auto& tables = m_Tables;
    // The land whose scene is up (the land browser shows others than the current one), as the
    // player has made it.
    int landId = m_User->playStage.curLandId();
    const std::string& shown = engine::Engine::Current().scenes().activeScene().name();
    for (const auto& land : tables.GetLands())
        if (land->resource == shown) landId = land->id;
    for (const Stage* s : m_User->playStage.GetSuccessStages(m_Tables, landId))
        if (auto row = tables.GetStage(s->id())) lc->ShowDeco(row->resource);
    lc->HideBird();
}

// ---- camera -----------------------------------------------------------------------------------

void AppManager::LandZoomIn(bool anim) { MoveMainCamera(cameraZoomIn.get(), anim ? 1.8f : 0.0f, engine::Ease::InOutQuad); }

DecoFraming::Shot AppManager::LandFrame(const DecoFraming::Subject& subject, float seconds) {
    engine::Camera* cam = engine::Camera::main();
    engine::Object* pose = cameraZoomIn.get();
    LandController* land = m_LandController.get();
    // Without a camera, a pose or a land there is nothing to frame. As with an invalid shot below,
    // the camera and its running moves are left alone, so callers should look at the returned shot
    // before relying on it.
    if (!cam || !pose || !land) return {};
    const DecoFraming::Lens lens = DecoFraming::CloseUpLens(pose->transform(), *cam);
    const DecoFraming::Shot shot = DecoFraming::Choose(*land, subject, lens);
    if (!shot.valid) return shot;
    char line[200];
    // The text is cut to the buffer's size, so a long decoration name shortens the log line and
    // does not overrun it.
    std::snprintf(line, sizeof line, "presentation shot of %s: turned %.0f, pitch %.0f, at (%.1f, %.1f, %.1f), %d lines to fade%s",
                  subject.deco ? subject.deco->name().c_str() : "-", shot.turn, shot.euler.x, shot.position.x, shot.position.y,
                  shot.position.z, shot.blockedLines, shot.bubbleClear ? "" : ", the bubble in the way");
    engine::Log::Info(line);
    auto& t = cam->transform();
    // Stops a zoom still under way, which would otherwise pull the same transform towards its own
    // goal.
    engine::DOKill(t);
    engine::DOMove(t, shot.position, seconds).SetEase(engine::Ease::InOutQuad);
    engine::DORotate(t, shot.euler, seconds, true);
    // What still comes between the camera and the subject (a walker, a firefly) fades while it does.
    DecoClearSight* sight = land->gameObject().GetComponent<DecoClearSight>();
    if (!sight) sight = land->gameObject().AddComponent<DecoClearSight>();
    std::vector<engine::Object*> keep{subject.deco};
    // The speaker joins the list only when the shot is meant to include it.
    if (subject.withSpeaker && subject.speaker) keep.push_back(subject.speaker);
    sight->Keep(std::move(keep));
    return shot;
}

void AppManager::LandZoomOut(bool anim) {
    // The fading started by LandFrame ends here. It is only looked up, not added, so zooming out
    // of a land that was never framed costs nothing.
    if (LandController* land = m_LandController.get())
        if (auto* sight = land->gameObject().GetComponent<DecoClearSight>()) sight->Stop();
    MoveMainCamera(cameraOriginal.get(), anim ? 1.5f : 0.0f, std::nullopt);
}

void AppManager::MoveMainCamera(engine::Object* pose, float seconds, std::optional<engine::Ease> moveEase) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !pose) return;
    auto& t = cam->transform();
    // Needed for the immediate case too: a tween left running would move the camera away again
    // after the pose is set.
    engine::DOKill(t);
    // The pose is read once at the start; if the pose object moves later, the camera does not
    // follow it.
    const glm::vec3 pos = pose->transform().position();
    const glm::vec3 euler = pose->transform().eulerAngles();
    if (seconds <= 0.0f) {
        t.SetPosition(pos);
        t.SetEulerAngles(euler);
        return;
    }
    auto move = engine::DOMove(t, pos, seconds);
    // Without an ease given, as from LandZoomOut, the tween keeps its default one.
    if (moveEase) move.SetEase(*moveEase);
    engine::DORotate(t, euler, seconds, true);
}

void AppManager::SetActiveBlurMainCamera(bool active, float lerpDuration, float blurAmount) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::CameraBlur* blur = cam->gameObject().GetComponent<engine::CameraBlur>();
    // The blur component is added at first use, then found and used again on later calls.
    if (!blur) {
        blur = cam->gameObject().AddComponent<engine::CameraBlur>();
        blur->blurMaterial = blurMaterial;
    }
    // Ends a fade from an earlier call. A fade-out left running would otherwise switch off the
    // blur that was just turned on.
    engine::KillTweens(blur);
    // The tween steps run later and look the component up through this reference, so they do
    // nothing once it is gone.
    engine::Ref<engine::CameraBlur> ref(blur);
    if (active) {
        blur->SetEnabled(true);
        blur->passes = 3;
        blur->kernelSize = 3;
        blur->blurAmount = blurAmount;
        // With no duration the amount set above stands; otherwise the tween brings it up from 0.
        if (lerpDuration > 0.0f)
            engine::TweenFloat(0.0f, blurAmount, lerpDuration, [ref](float v) {
                if (auto* b = ref.get()) b->blurAmount = v;
            }).SetTarget(blur).SetOwner(blur->LifeToken());
        return;
    }
    if (lerpDuration <= 0.0f) {
        blur->SetEnabled(false);
        return;
    }
    blur->SetEnabled(true);
    blur->passes = 3;
    blur->kernelSize = 3;
    blur->blurAmount = blurAmount;
    engine::TweenFloat(1.0f, 0.0f, lerpDuration, [ref](float v) {
        auto* b = ref.get();
        if (!b) return;
        b->blurAmount = v;
        // The component has to stay enabled during the fade to be seen, so it is switched off only
        // at the step that reaches zero.
        if (v <= 0.0f) b->SetEnabled(false);
    }).SetTarget(blur).SetOwner(blur->LifeToken());
}

void AppManager::SetAttendanceNoTouch(bool blocked) {
    if (engine::Object* o = attendanceNoTouch.get()) o->SetActive(blocked);
}

void AppManager::SetActiveBackUIBlur(bool active) {
    if (engine::Object* o = backUIBlur.get()) o->SetActive(active);
}

// ---- attendance and reminder ------------------------------------------------------------------

engine::TimeSpan AppManager::GetPushLeftTime() const {
    const auto& tables = m_Tables;
    const int hour = tables.GetCommon(CommonId::PushTimeHour);
    const int minute = tables.GetCommon(CommonId::PushTimeMin);
    const engine::DateTime now = engine::DeviceClock::Now();
    const std::int64_t dayTicks = now.Ticks() - now.Ticks() % engine::TimeSpan::TicksPerDay;
    engine::DateTime at = engine::DateTime(dayTicks, now.kind()) + engine::TimeSpan::FromHours(hour) + engine::TimeSpan::FromMinutes(minute);
    if (!(at > now)) at = at + engine::TimeSpan(engine::TimeSpan::TicksPerDay);
    return at - now;
}

void AppManager::SendLocalPush() {
    const engine::TimeSpan left = m_User->attendanceEvent.GetLeftTime();
    if (left.TotalMinutes() < 2.0) return;
    // Two minutes are added, so the reminder comes after the waiting time has run out. With 90
    // minutes left it is set for 92 minutes, or 5520 seconds; with one minute left none is set.
    UtilPush::SendLocalPush(UtilLocal::Get(1056), UtilLocal::Get(2036), (left + engine::TimeSpan::FromMinutes(2)).TotalSeconds());
}

void AppManager::QuitApplication() {
    engine::Log::Info("the player quit the game");
    if (engine::Application::HasCurrent()) engine::Application::Current().Quit(0);
}

void AppManager::OnApplicationPause(bool paused) {
    // Coming back cancels the reminder, and the next pause sets a new one from the time left then.
    if (paused) SendLocalPush();
    else UtilPush::CancelAllLocalPush();
}

void AppManager::ShowAttendance() {
    if (!m_User->attendanceEvent.IsCanReceive()) return;
    const int amount = m_User->attendanceEvent.GetCoin(m_Tables);
    auto received = std::make_shared<bool>(false);
    auto receive = [this, received] { ReceiveAttendance(*received); };
    if (auto* popup = Views().PushView<UIAttendanceReceivePopup>()) popup->Create(receive, amount);
    else receive();   // no popup in this build: the gift is still handed out
    SetAttendanceNoTouch(true);
}

void AppManager::ReceiveAttendance(bool& received) {
    if (received) return;
    received = true;
    const int32_t amount = m_User->attendanceEvent.ResetCoin(m_Tables);
    m_User->userInfo.AddCoin(amount);
    SaveAppLocalData();
    Views().ShowBasicToast(UtilLocal::Get(2031, {FormatArg(UtilLocal::Get(1008) + " " + UtilString::GetComma(amount))}));
    if (UITopCoin* coin = Views().topCoin.get()) coin->RefreshCoin(0.3f);
    Invoke(2.0f, [this] { ShowAttendanceNext(); });
}

void AppManager::ShowAttendanceNext() {
    SetAttendanceNoTouch(false);
    if (auto* popup = Views().PushView<UIAttendanceNextPopup>())
        popup->Create([this] { Views().ShowBasicToast(UtilLocal::Get(2034)); }, m_User->attendanceEvent.GetCoin(m_Tables));
}
