#pragma once
// The play screen: one view of the view stack that serves every stage. GameStart loads the
// stage's picture, scrambles it and lets it fly in while the screen fades in; then the screen
// runs its state machine: Start (the fade-in), Play (the clock, the stars and the coins on offer,
// the hint after 2 s, the first-play tutorial, the completion test while the player drags) and
// Complete (the result is booked at once, the picture settles and bursts, then the result panel
// presents itself step by step and offers the next stage, a retry or the way back).
//
// The view lives on an object of the UI layout for the whole run (Layouts/UIGame); it owns the
// current picture model and the 3D stage it is drawn on (camera and model root, made when the
// view wakes and shown only while the view's object is active). It reaches the application
// through its GameContext (the controller behind IAppController) and never pushes or removes
// itself behind the view stack's back: leaving goes through the controller's StartLobby. The result part of the class lives in
// UIGameResult.cpp.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"
#include "engine/tween/Tween.h"
#include "src/data/TBStage.h"
#include "src/ui/UIView.h"

namespace engine {
class Camera;
class CanvasGroup;
class GraphicRaycaster;
class Object;
class ParticleSystem;
class Text;
}  // namespace engine
class UIGameRoutineHost;
class UIHintBoard;
class UIHintButton;
class UIStar3;
class UITutorialGame;
class UtilArcBall;
class IAppController;
class TableManager;
class UITopCoin;
class UIViewManager;
class User;

namespace engine {
struct PictureModel;
}
// A puzzle that came in a link: its picture, its name and the maker's best time.
struct LinkPuzzleData {
    std::shared_ptr<const engine::PictureModel> model;
    std::optional<double> bestSeconds;
};

class UIGame : public UIView {
    SHARDLANDS_COMPONENT(UIGame)
public:
    enum class State { Start = 0, Play = 1, Complete = 2 };

    UIGame();
    ~UIGame() override;

    // Scene references (the layout names them; the 3D stage is made in code when absent).
    engine::Ref<engine::Camera> viewCamera;
    engine::Ref<engine::Object> modelRoot;
    engine::Ref<engine::Text> elapsedTime;
    engine::Ref<engine::Text> timeToBeat;           // the maker's time, under the clock, for a puzzle from a link
    engine::Ref<UIStar3> star3;
    engine::Ref<UIHintBoard> hintBoard;
    engine::Ref<UIHintButton> hintButton;
    engine::Ref<engine::Text> curRewardCoin;
    engine::Ref<engine::Object> coinStartPos;
    engine::Ref<engine::Object> resultRoot, resultReward, resultAdButton, resultAdQuitButton, resultBottomButtons;
    engine::Ref<engine::Text> resultSuccessDesc, rewardCoin;
    engine::Ref<engine::Object> remainCoinRoot;
    engine::Ref<engine::Text> remainCoin;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
    engine::Ref<UITutorialGame> tutorialGame;
    engine::Ref<engine::ParticleSystem> successParticleSystem;

    // Starting.
    void GameStart(int stageId);                      // resets the screen and starts the stage
    void GameEditPuzzleStart();                       // plays the picture already under modelRoot
    // Plays one of the player's own pictures from its model file: no tutorial and no coins; the
    // result's stars and time go to the record's myPictures under pictureId.
    void GamePictureStart(const std::string& pictureId, const std::filesystem::path& model);
    // Plays a puzzle that came in a link: as a picture of the player's own (no coins), with the
    // maker's time to beat under the clock and, for a new player (`firstHint`), the tutorial's
    // first hint. Solving it books nothing; the result offers to keep it in My pictures and to
    // play the game's own lands (the controller's LeaveLinkPuzzle).
    void GameLinkStart(LinkPuzzleData puzzle, bool firstHint);

    // The view stack's steps.
    void InitView() override;
    void ShowView() override;
    void HideView() override;
    void RemoveView() override;

    void FadeIn(std::function<void(float)> callback);   // 1.5 s; input off until it ends
    void FadeOut(std::function<void(float)> callback);  // 0.6 s; stops the screen's routines first

    // Buttons and events of play.
    void OnCloseClick();                              // also the back key while this screen is in front
    void OnTutorialSkipClick();
    void OnApplicationPause(bool paused) override;

    // The result (UIGameResult.cpp).
    void CalcResult();                                // books the solution once, before any animation
    void ShowResult();                                // starts CoShowResult
    engine::Routine CoShowResult();
    void OnAdCoinClick();
    void OnNoThanksClick();
    void ResultLastStep();                            // starts CoResultLastStep
    engine::Routine CoResultLastStep();
    bool ShowDecoCinematic();                         // the first solve of a decoration stage leaves for the lobby
    void OnNextClick();
    engine::Routine CoChangeLandAndGotoLobby(int landId);
    void OnRetryClick();
    void OnShareClick();
    void OfferToKeepLink();                           // after a puzzle from a link is solved
    void ClearPuzzle();                               // the last picture goes (no stage), the 3D stage is made when missing
    void OnHintClick();
    void OnTutorialHintClick();

    // Reading the screen (tests, the `game` state).
    bool hasState() const { return m_Fsm && m_Fsm->hasState(); }
    State state() const { return hasState() ? m_Fsm->state() : State::Start; }
    int stageId() const { return m_Stage ? m_Stage->id : 0; }
    const std::string& pictureId() const { return m_PictureId; }   // "" while a stage is played
    bool isPicture() const { return !m_PictureId.empty() || isLink(); }
    bool isLink() const { return m_Link.model != nullptr; }
    const LinkPuzzleData& linkPuzzle() const { return m_Link; }
    bool linkOffered() const { return m_LinkOffered; }   // the keep-or-play question has been asked
    float playTime() const { return m_PlayTime; }
    int getCoin() const { return m_GetCoin; }
    bool isHintClicked() const { return m_IsHintClicked; }
    bool isFirstSuccess() const { return m_IsFirstSuccess; }
    bool isResumeGame() const { return m_IsResumeGame; }
    engine::Object* model() const { return m_Model.get(); }
    UtilArcBall* arcBall() const { return m_ArcBall.get(); }
    StageKind kind() const { return m_Kind; }          // how the stage being played plays (Classic for pictures)
    bool isKindHintShown() const { return m_KindHintShown; }
    engine::Object* backdrop() const { return m_Backdrop.get(); }
    static int KindHintKey(StageKind kind);           // the text that teaches a kind; 0 for Classic
    const std::vector<std::string>& soundsPlayed() const { return m_SoundsPlayed; }  // since the last GameStart

    static std::string TimeText(float playSeconds);   // 01'15'' for 75.9 s
    static bool PassesCompletion(float localX, float localY);  // both within PuzzleAngles::CompletionTolerance of 0 (or 360)
    static int WholeSeconds(float seconds);           // cut toward zero

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // The texts that stand straight on the land's sky, with the colour their layout gives them.
    std::vector<std::pair<engine::Ref<engine::Text>, glm::vec4>> m_SkyTexts;
    bool m_SkyTextsFound = false;
    void InkOverSky();                                // those texts readable over this land's sky
    void StartOfferClock(float seconds);              // the ring on the doubling button, full to empty
    engine::Ref<engine::Object> m_Model;
    engine::Ref<UtilArcBall> m_ArcBall;
    std::unique_ptr<engine::StateMachine<State>> m_Fsm;
    std::shared_ptr<const TBStage> m_Stage;
    std::string m_PictureId;                          // the player's own picture being played, if any
    std::filesystem::path m_PictureModel;
    LinkPuzzleData m_Link;                            // the puzzle from a link being played, if any
    bool m_LinkFirstHint = false;
    bool m_LinkOffered = false;
    float m_PlayTime = 0.0f;
    double m_PlayClock = 0.0;                         // the play time as summed, read into m_PlayTime
    bool m_IsHintClicked = false;
    bool m_IsScreenShot = false;
    bool m_IsFirstSuccess = false;
    int m_GetCoin = 0;
    bool m_IsResumeGame = false;
    bool m_CounterBesideResult = false;               // the result's way on is shown, with the coin counter beside it
    float m_ResumeElapsedTime = 0.0f;
    engine::Tween m_ChangeTweener;
    engine::Tween m_OfferClock;                       // the offer's ring emptying as its time runs out
    engine::Ref<engine::Object> m_Stage3D;           // the camera and model root, when made here
    engine::Ref<engine::Object> m_BurstObject;       // the layout's success burst (its particle system comes later)
    engine::Ref<UIGameRoutineHost> m_LandChangeHost; // runs the land change, which outlives the screen's fade
    std::vector<std::string> m_SoundsPlayed;
    StageKind m_Kind = StageKind::Classic;
    bool m_KindHintShown = false;                    // the kind's teaching line is up
    engine::Ref<engine::Object> m_Backdrop;          // the lit backdrop of silhouette stages

    // The stage kinds (UIGameKinds.cpp).
    void PrepareKind();                              // after the model is placed: split, drift, silhouette
    void StartKind();                                // play begins: the drift starts, the first time a kind teaches
    void UpdateKind(bool dragging);                  // every frame of play, after the completion test
    void CompleteKind();                             // the picture is solved: the drift stops, colours come back
    bool KindTaught(StageKind kind) const;           // a stage of this kind has been solved before
    bool BodiesLined(bool dragging);                 // the completion test over every body; locks a half that lines up
    engine::Object* HintBody() const;                // the body the hint board follows
    void SetBackdropAlpha(float alpha);

    IAppController& App() const;                     // the controller, through the view's context
    UIViewManager* Views() const;                    // the view stack, through the view's context
    const TableManager& Tables() const;
    UITopCoin* TopCoin() const;                      // the coin counter, when the view stack has one
    User& user() const;
    void Save() const;
    void PlaySound(const std::string& name);
    void StartLobby() const;

    void ResetScreen();                               // GameStart steps 1 to 4
    void AfterModel(bool withArcBall);                // GameStart steps 10 to 14
    void PlaceModel(engine::Object* model);           // GameStart steps 8 and 9 for a loaded model
    void ShowCoinLines(bool shown);                   // the coins on offer in play (none for the player's own pictures)
    void HoldCoinCounter(bool up);                    // the counter's resting alpha: 1 beside the result's way on, else 0
    void EntryCallback(float v);
    void MakeMachine();
    engine::Routine EnterPlay();
    void UpdatePlay();
    engine::Routine EnterComplete();
    void HideResult();
    void HideTutorial();
    void StartLandChange(int landId);                 // CoChangeLandAndGotoLobby on the land-change host
    void GiveHint();                                  // board shown, button hidden, pointer and message hidden
    void EnsureStage3D();
    bool IsTutorialProgress() const;
    static void SetShown(const engine::Ref<engine::Object>& o, bool shown);
    static bool IsShown(const engine::Ref<engine::Object>& o);
    static void ShowAnimated(const engine::Ref<engine::Object>& o);
    static std::string CoinText(int coins);           // "0" for 0 or less, else the number
};
