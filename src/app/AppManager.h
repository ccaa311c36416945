#pragma once
// The one long-lived controller of the game. It sets up the other managers in their fixed order
// when its object is created, owns the player record (User) and the sound switches (Config), and
// runs the application states: the start screen (Intro), loading the lands (LoadLobby), the lobby
// (Lobby) and the play screen (Game). Screens call its shared services: saving the record, the
// camera zoom into and out of the land, the camera blur, starting a stage and going back to the
// lobby, activating a land scene, the daily attendance popups and the cloud copy of the record.
//
// Lives on an object of the main scene and survives every scene change. It must not be
// destroyed during the run, and it never saves on its own except where a step says so: every
// screen saves right after its own change (SaveAppLocalData).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"
#include "engine/scene/Object.h"
#include "engine/time/TimeSpan.h"
#include "engine/tween/Ease.h"
#include "src/data/TableManager.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/user/Config.h"
#include "src/user/User.h"

namespace engine {
class Material;
class Transform;
}
class LandController;
class LoadSceneController;
class UIViewManager;

// The game's one implementation of IAppController; it builds the GameContext that the view stack
// hands to every screen.
class AppManager : public engine::Component, public IAppController {
    SHARDLANDS_COMPONENT(AppManager)
public:
    enum class State { Intro = 0, LoadLobby = 1, Lobby = 2, Game = 3 };

    AppManager();
    // The controller among the running engine's objects (it lives with the survivors), or null
    // before the game has one: for what the scripts and the start screen ask of the game.
    static AppManager* Running();
    AppManager(const AppManager& other);
    ~AppManager() override;

    // The player record and switches.
    User& user() override { return *m_User; }                     // the record; replaced whole by SetUserData
    void SetUser(const User& user) { *m_User = user; }
    Config& config() override { return m_Config; }
    void ApplySoundSwitches() override;                           // EnableBgm, EnableSfx from config()
    LandController* landController() const override;              // controller of the active land, may be null
    GameContext& context() { return m_Context; }
    const TableManager& tables() const { return m_Tables; }      // the game's data tables, loaded at start-up
    void PushLandChangeLoading(int landId) override;
    void EndLandChangeLoading() override;                  // what every screen is handed
    bool hasState() const { return m_Fsm && m_Fsm->hasState(); }
    State state() const;                                          // Intro before the first frame

    void Init();                                                  // creates the record: load the save, or CreateFirst + save when there is none or it is unreadable; opens due lands
    bool SaveAppLocalData() override;                             // writes the whole record; false (record and file unchanged, reason logged, toast 2041 once a run) on any failure
    bool LoadAppLocalData();                                      // reads the save file into the record; false leaves it as it was
    void ReloadPlayer();                                          // the start-up's player steps again (record, sound switches, coin counter); before the first frame only

    // States and the start.
    void GotoAppStart();                                          // -> LoadLobby (the start screen's closing animation ended)
    void LoadLobbyFirst();                                        // LoadLandAppStart with the current land's scene
    void LoadLandAppStart(const std::string& sceneName);          // load every land scene, activate this one, then the lobby
    void LoadEditPuzzleAppStart(const std::string& sceneName);    // load only this land, then the play screen in editing mode
    void LoadLand(const std::string& sceneName, std::function<void(bool)> callback) override;  // activate a loaded scene; no call when none matches
    bool IsSceneLoaded(const std::string& sceneName) const override;
    engine::Scene* GetScene(const std::string& sceneName) const;  // first scene of that name, else the first scene
    void AppStart();                                              // pushes the lobby (or runs the tutorial's start)
    void AppStartTutorial01();                                    // LandZoomOut(true)
    void AppStartTutorial02();                                    // the lobby selects the first stage; -> Game

    // Camera.
    void LandZoomIn(bool anim) override;                                 // to cameraZoomIn: 1.8 s (move ease in-out-quad) or at once
    DecoFraming::Shot LandFrame(const DecoFraming::Subject& subject, float seconds) override;   // DecoFraming::Choose
    void LandZoomOut(bool anim) override;                                 // to cameraOriginal: 1.5 s or at once
    void SetActiveBlurMainCamera(bool active, float lerpDuration, float blurAmount) override;
    void SetActiveBackUIBlur(bool active) override;                      // the blur that popups put behind themselves

    // Lands and screens.
    void UpdateDeco() override;                                          // hide all decorations, show the solved stages', hide the bird
    void StartGame(int stageId, AppReturnCallback returnCallback) override;  // pushes UIGame, GameStart(stageId), -> Game
    void StartPicture(const std::string& pictureId, const std::filesystem::path& model, AppReturnCallback returnCallback) override;
    void StartLobby() override;                                          // removes UIGame if open, -> Lobby
    void LeaveLinkPuzzle(const engine::PictureModel* keep, int playSeconds) override;
    // A puzzle's link for this run (the command line's, or the web page's address): read at once,
    // opened after the start screen instead of the lobby; one that cannot be opened is told then.
    void SetLink(const std::string& link);

    // Cloud copy of the record.
    std::string GetUserData() override;                                 // stamps saveTime (memory only), returns the encrypted text
    void SetUserData(const std::string& text) override;                    // replaces the record whole; throws (record kept) on a bad text

    // Attendance gift and reminder.
    engine::TimeSpan GetPushLeftTime() const;                     // time to the next daily reminder clock time
    void SendLocalPush() override;                                     // schedules the attendance reminder unless under 2 minutes away
    void QuitApplication() override;                                   // ends the shell's loop with status 0
    void ShowAttendance() override;                                     // offers today's gift if it is due
    void ShowAttendanceNext() override;                           // shows the next visit's gift

    // Scene settings (set by the main scene file; may be empty in tests).
    std::shared_ptr<engine::Material> blurMaterial;
    engine::Ref<engine::Object> backUIBlur;                       // the popups' backdrop blur object
    engine::Ref<engine::Object> cameraOriginal;                   // pose of the land overview
    engine::Ref<engine::Object> cameraZoomIn;                     // pose of the close-up
    engine::Ref<engine::Object> spawnDecoEffectPrefab;            // copied when a decoration appears
    engine::Ref<engine::Object> intro;                            // root of the start screen
    engine::Ref<LoadSceneController> loadSceneController;
    engine::Ref<engine::Object> attendanceNoTouch;                // blocker while the gift is handed out
    void SetAttendanceNoTouch(bool blocked) override;

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Awake() override;                                        // the start-up order
    void Start() override;                                        // the state machine, -> Intro
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    TableManager m_Tables;                                        // built here, handed to the screens through the context
    std::unique_ptr<User> m_User;
    Config m_Config;
    GameContext m_Context;
    engine::Ref<LandController> m_LandController;
    std::unique_ptr<engine::StateMachine<State>> m_Fsm;
    bool m_StartedUp = false;
    // Save troubles are told by a toast, once a run each, and not before the lobby shows (AppStart).
    bool m_AppStarted = false;
    bool m_TellSaveUnreadable = false;   // the save was unreadable and moved aside: toast 2040
    bool m_TellSaveFromPrevious = false; // the save was unreadable, the one before it was read: toast 2042
    bool m_ToldSaveFailed = false;       // toast 2041 at the first failed save of the run
    bool m_TellSaveFailed = false;       // that toast waits for AppStart
    std::shared_ptr<const engine::PictureModel> m_LinkModel;   // the link's puzzle, until it starts
    std::optional<double> m_LinkBest;
    int m_LinkError = 0;                 // the text key of why the link cannot be opened, 0 when none
    void StartLinkPuzzle();

    void StartUp();                                               // the managers' set-up, once
    void BuildContext();                                          // the screens' GameContext, before the view stack starts
    void ChangeState(State state);
    void EnterIntro();
    void EnterLoadLobby();
    void UpdateLobby();
    void PressDefaultButtonOnEnter();
    void UpdateGame();
    void ActivateScene(engine::Scene& scene);                     // the activation steps
    void FindLandController();
    void LoadAndStart(const std::string& sceneName, bool allLands, std::function<void()> start);  // the start loaders' one routine
    void MoveMainCamera(engine::Object* pose, float seconds, std::optional<engine::Ease> moveEase);  // the zooms' one move; 0 s: at once
    void InitTopCoin();                                           // the coin counter with the record's coins
    UIViewManager& Views() const;                                 // the context's view stack
    bool FrontIs(const char* typeName) const;
    void ReceiveAttendance(bool& received);
};
