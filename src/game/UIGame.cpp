#include "src/game/UIGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/Text.h"
#include "src/ui/EntranceAnimation.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/data/TableManager.h"
#include "src/game/Model2DController.h"
#include "src/game/ModelLoader.h"
#include "src/game/PuzzleAngles.h"
#include "src/game/PuzzleBodies.h"
#include "src/game/PuzzleCamera.h"
#include "src/game/UIGameRoutineHost.h"
#include "src/game/UIHintBoard.h"
#include "src/game/UIHintButton.h"
#include "src/game/UIStar3.h"
#include "src/game/UISuccessBurst.h"
#include "src/game/UITutorialGame.h"
#include "src/game/UtilArcBall.h"
#include "src/local/UtilLocal.h"
#include "src/services/UtilAnalytics.h"
#include "src/services/UtilHaptic.h"
#include "src/ui/HudInk.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewFade.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

SHARDLANDS_REGISTER_COMPONENT(UIGame)

namespace {
// Where the play screen's 3D stage sits: far from every land, so that no land camera sees it.
constexpr glm::vec3 kStagePosition{0.0f, -1000.0f, 0.0f};
constexpr float kPlayCameraDepth = 10.0f;   // after the land's camera

// A second of play time counts once the clock is within this of it: summed frame times of a
// whole second land a hair below it.
constexpr double kWholeSecondSlack = 1e-6;
}  // namespace

UIGame::UIGame() = default;
UIGame::~UIGame() = default;

// ---- small helpers ----------------------------------------------------------------------------

IAppController& UIGame::App() const { return Context().App(); }
UIViewManager* UIGame::Views() const { return &Context().Views(); }
const TableManager& UIGame::Tables() const { return Context().Tables(); }
UITopCoin* UIGame::TopCoin() const { return HasContext() && Context().views ? Context().views->topCoin.get() : nullptr; }
User& UIGame::user() const { return App().user(); }
void UIGame::Save() const { App().SaveAppLocalData(); }
void UIGame::StartLobby() const {
    if (isLink()) App().LeaveLinkPuzzle(nullptr, 0);   // a friend's puzzle leads on to the game's own lands
    else App().StartLobby();
}

// Also notes the name in m_SoundsPlayed, which ResetScreen empties; the list therefore covers the
// sounds requested through here since the last start.
void UIGame::PlaySound(const std::string& name) {
    m_SoundsPlayed.push_back(name);
    Context().PlayOneShot(name, 1.0f);
}

// The player's own pictures never teach: the tutorial belongs to the stages.
bool UIGame::IsTutorialProgress() const { return !isPicture() && user().tutorial.IsProgress(); }

void UIGame::SetShown(const engine::Ref<engine::Object>& o, bool shown) {
    if (engine::Object* obj = o.get()) obj->SetActive(shown);
}

// Reads the object's own flag, so it can be true while an inactive parent keeps the object off the
// screen.
bool UIGame::IsShown(const engine::Ref<engine::Object>& o) { return o.get() && o.get()->activeSelf(); }

void UIGame::ShowAnimated(const engine::Ref<engine::Object>& o) {
    engine::Object* obj = o.get();
    if (!obj) return;
    obj->SetActive(true);
    EntranceAnimation::PlayForward(*obj);
}

std::string UIGame::CoinText(int coins) { return coins <= 0 ? "0" : std::to_string(coins); }

// Rounds down after adding the slack: 0.9999999 becomes 1.0000009 and counts as 1, while 0.5 stays
// 0. Zero and negative times skip the slack and are cut toward zero. The clock text, stars and
// reward all go through here, so they change on the same second.
int UIGame::WholeSeconds(float seconds) {
    if (seconds <= 0.0f) return static_cast<int>(seconds);
    return static_cast<int>(std::floor(static_cast<double>(seconds) + kWholeSecondSlack));
}

// For 75.4 seconds whole is 75, giving 1 minute and 15 seconds, shown as 01'15''. Minutes do not
// roll over into hours: 3600 seconds reads 60'00''.
std::string UIGame::TimeText(float playSeconds) {
    const int whole = WholeSeconds(playSeconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d'%02d''", whole / 60, whole % 60);
    return buf;
}

// Only x and y are tested. The body may still be rolled about z when it passes; EnterComplete
// turns that roll out afterwards.
bool UIGame::PassesCompletion(float localX, float localY) {
    return PuzzleAngles::AnglePasses(localX) && PuzzleAngles::AnglePasses(localY);
}

// ---- the view's life --------------------------------------------------------------------------

void UIGame::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    engine::ReadComponentField(reader, "elapsedTime", elapsedTime);
    engine::ReadComponentField(reader, "timeToBeat", timeToBeat);
    engine::ReadComponentField(reader, "star3", star3);
    engine::ReadComponentField(reader, "hintBoard", hintBoard);
    engine::ReadComponentField(reader, "hintButton", hintButton);
    engine::ReadComponentField(reader, "curRewardCoin", curRewardCoin);
    reader.ObjectRef("coinStartPos", coinStartPos);
    reader.ObjectRef("resultRoot", resultRoot);
    reader.ObjectRef("resultReward", resultReward);
    reader.ObjectRef("resultAdButton", resultAdButton);
    reader.ObjectRef("resultAdQuitButton", resultAdQuitButton);
    reader.ObjectRef("resultBottomButtons", resultBottomButtons);
    engine::ReadComponentField(reader, "resultSuccessDesc", resultSuccessDesc);
    engine::ReadComponentField(reader, "rewardCoin", rewardCoin);
    reader.ObjectRef("remainCoinRoot", remainCoinRoot);
    engine::ReadComponentField(reader, "remainCoin", remainCoin);
    engine::ReadComponentField(reader, "canvasGroup", canvasGroup);
    engine::ReadComponentField(reader, "graphicRaycaster", graphicRaycaster);
    engine::ReadComponentField(reader, "tutorialGame", tutorialGame);
    // The burst's particle system is made when the burst wakes; the burst is named here.
    reader.ObjectRef("successParticleSystem", [this](engine::Object* o) { m_BurstObject = o; });
}

void UIGame::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnCloseClick", [this] { OnCloseClick(); });
    handlers.Bind("OnTutorialSkipClick", [this] { OnTutorialSkipClick(); });
    handlers.Bind("OnAdCoinClick", [this] { OnAdCoinClick(); });
    handlers.Bind("OnNoThanksClick", [this] { OnNoThanksClick(); });
    handlers.Bind("OnNextClick", [this] { OnNextClick(); });
    handlers.Bind("OnRetryClick", [this] { OnRetryClick(); });
    handlers.Bind("OnShareClick", [this] { OnShareClick(); });
    handlers.Bind("OnHintClick", [this] { OnHintClick(); });
    handlers.Bind("OnTutorialHintClick", [this] { OnTutorialHintClick(); });
    handlers.Bind("OnLeftSwipeComplete", [this] {
        if (UITutorialGame* t = tutorialGame.get()) t->OnLeftSwipeComplete();
    });
    handlers.Bind("OnDownSwipeComplete", [this] {
        if (UITutorialGame* t = tutorialGame.get()) t->OnDownSwipeComplete();
    });
}

void UIGame::Awake() {
    UIView::Awake();
    EnsureStage3D();
    // The burst is resolved here because LoadFields could only note its object. If there is no
    // burst component, the reference stays empty and EnterComplete leaves the particles out.
    if (!successParticleSystem)
        if (engine::Object* o = m_BurstObject.get())
            if (auto* burst = o->GetComponent<UISuccessBurst>()) successParticleSystem = burst->particleSystem();
}

void UIGame::EnsureStage3D() {
    // Lets every start method call this freely: nothing is built while both the camera and the
    // model root still exist.
    if (viewCamera && modelRoot) return;
    // The picture is drawn by its own orthographic camera (PuzzleCamera) on a stage of its own:
    // under the canvas it would be scaled with the UI.
    engine::Object* stage = engine::Object::Create("UIGameStage");
    // The stage is a root object of its own and not a child of this screen, so it is marked
    // separately to outlive a scene change.
    engine::Engine::Current().scenes().MarkSurvivor(*stage);
    stage->transform().SetPosition(kStagePosition);
    engine::Camera* camera = PuzzleCamera::Create(stage);
    camera->depth = kPlayCameraDepth;
    viewCamera = camera;
    modelRoot = engine::Object::Create("ModelRoot", stage);
    m_Stage3D = stage;
    // Takes over the screen's present state, because an OnEnable or OnDisable that ran before the
    // stage existed had nothing to switch.
    stage->SetActive(gameObject().activeInHierarchy());
}

void UIGame::OnEnable() {
    if (engine::Object* s = m_Stage3D.get()) s->SetActive(true);
}

void UIGame::OnDisable() {
    if (engine::Object* s = m_Stage3D.get()) s->SetActive(false);
}

void UIGame::OnDestroy() {
    // Being outside the screen's hierarchy, the stage would not be destroyed along with it.
    if (engine::Object* s = m_Stage3D.get()) engine::Object::Destroy(s);
}

void UIGame::InitView() {}

void UIGame::Update() {
    // There is no machine until the first start method has run, so the screen does nothing per
    // frame before then.
    if (m_Fsm) m_Fsm->Update();
}

// ---- starting a stage -------------------------------------------------------------------------

void UIGame::MakeMachine() {
    // Start has no callbacks and simply waits for EntryCallback to move on. Play has both an entry
    // routine and a per-frame update, while Complete has only its routine, so the play clock stops
    // once it is entered.
    m_Fsm = std::make_unique<engine::StateMachine<State>>(*this);
    m_Fsm->AddState(State::Start, {});
    m_Fsm->AddRoutineState(State::Play, [this] { return EnterPlay(); }, [this] { UpdatePlay(); });
    m_Fsm->AddRoutineState(State::Complete, [this] { return EnterComplete(); });
    m_Fsm->ChangeState(State::Start);
}

void UIGame::ResetScreen() {
    // 1. A replay starts clean.
    StopAllRoutines();
    m_PlayTime = 0.0f;
    m_PlayClock = 0.0;
    m_IsScreenShot = false;
    m_IsHintClicked = false;
    m_SoundsPlayed.clear();
    // 2.
    m_Fsm.reset();
    MakeMachine();
    // 3.
    if (UIHintBoard* b = hintBoard.get()) b->gameObject().SetActive(false);
    if (UIHintButton* b = hintButton.get()) b->gameObject().SetActive(false);
    HideResult();
    HideTutorial();
    InkOverSky();
    if (engine::Text* t = timeToBeat.get()) t->gameObject().SetActive(false);
    if (m_CounterBesideResult) {
        HoldCoinCounter(false);
        // Next tapped while the coins still fly: they are booked already, and the counter must not
        // count them up over the next stage.
        if (UITopCoin* coin = TopCoin()) coin->Settle();
    }
    m_CounterBesideResult = false;
    // 4.
    m_GetCoin = 0;
    m_IsFirstSuccess = false;
    m_Kind = StageKind::Classic;
    m_KindHintShown = false;
    SetBackdropAlpha(0.0f);
}

void UIGame::InkOverSky() {
    if (!m_SkyTextsFound) {
        m_SkyTextsFound = true;
        std::vector<engine::Text*> texts = {elapsedTime.get(), timeToBeat.get(), resultSuccessDesc.get()};
        if (engine::Object* quit = resultAdQuitButton.get()) texts.push_back(quit->GetComponentInChildren<engine::Text>(true));
        if (UITutorialGame* t = tutorialGame.get()) texts.push_back(t->message.get());
        for (engine::Text* t : texts)
            if (t) m_SkyTexts.emplace_back(engine::Ref<engine::Text>(t), t->color);
    }
    // The land's camera clears to its sky (the land controller gives it the colour).
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::vec3 sky(camera->backgroundColor);
    for (auto& [text, layout] : m_SkyTexts)
        if (engine::Text* t = text.get()) t->color = HudInk::Readable(layout, sky);
}

void UIGame::GameStart(int stageId) {
    ResetScreen();                                                        // 1-4
    m_PictureId.clear();
    m_PictureModel.clear();
    m_Link = {};
    ShowCoinLines(true);
    user().playStage.CreateStage(stageId);                                // 5
    if (engine::Object* old = m_Model.get()) engine::Object::DestroyImmediate(old);   // 6
    m_Model.reset();
    m_ArcBall.reset();
    m_Stage = Tables().GetStage(stageId);                 // 7
    EnsureStage3D();
    if (!m_Stage) {
        engine::Log::Error("play screen: stage " + std::to_string(stageId) + " is not in the stage table");
    } else if (engine::Object* model = ModelLoader::Load(ModelLoader::kModel2D + m_Stage->resource, modelRoot.get())) {
        PlaceModel(model);                                                // 8-9
        PrepareKind();
    }
    AfterModel(true);                                                     // 10-14
}

void UIGame::PlaceModel(engine::Object* model) {
    m_Model = model;
    // The land's camera, when there is one, shows (blurred) behind the picture.
    if (engine::Camera* camera = viewCamera.get())
        camera->clearFlags = engine::Camera::main() ? engine::Camera::ClearFlags::Depth : engine::Camera::ClearFlags::SolidColor;
    if (auto* controller = model->GetComponent<Model2DController>())     // 8
        controller->SpawnInGame(viewCamera.get(), !IsTutorialProgress());
    m_ArcBall = model->AddComponent<UtilArcBall>();                       // 9
    // The arc-ball stays off until EnterPlay enables it, so the picture cannot be dragged during
    // its entrance. PuzzleSolver waits in its Idle phase for the same switch.
    m_ArcBall->SetEnabled(false);
}

void UIGame::ClearPuzzle() {
    if (engine::Object* old = m_Model.get()) engine::Object::DestroyImmediate(old);
    m_Model.reset();
    m_ArcBall.reset();
    m_Stage.reset();
    EnsureStage3D();
}

void UIGame::GamePictureStart(const std::string& pictureId, const std::filesystem::path& model) {
    ResetScreen();
    m_PictureId = pictureId;
    m_PictureModel = model;
    m_Link = {};
    ShowCoinLines(false);
    ClearPuzzle();
    if (engine::Object* loaded = ModelLoader::LoadFile(model, modelRoot.get())) PlaceModel(loaded);
    else engine::Log::Error("play screen: the picture " + pictureId + " could not be loaded from " + model.string());
    AfterModel(true);
}

void UIGame::GameLinkStart(LinkPuzzleData puzzle, bool firstHint) {
    ResetScreen();
    m_PictureId.clear();
    m_PictureModel.clear();
    m_Link = std::move(puzzle);
    m_LinkFirstHint = firstHint;
    m_LinkOffered = false;
    ShowCoinLines(false);
    ClearPuzzle();
    if (m_Link.model) PlaceModel(ModelLoader::Build(*m_Link.model, modelRoot.get(), true, ModelLoader::kSeamOverlap));
    if (engine::Text* t = timeToBeat.get()) {
        t->gameObject().SetActive(m_Link.bestSeconds.has_value());
        if (m_Link.bestSeconds) t->SetText(UtilLocal::Get(2334, {FormatArg(TimeText(static_cast<float>(*m_Link.bestSeconds)))}));
    }
    AfterModel(true);
}

void UIGame::HoldCoinCounter(bool up) {
    if (UITopCoin* coin = TopCoin()) coin->SetLerp(up ? 1.0f : 0.0f);
}

void UIGame::ShowCoinLines(bool shown) {
    // Switches the text's parent rather than the text itself, so everything else in that box
    // appears and disappears with it.
    if (engine::Text* t = curRewardCoin.get())
        if (engine::Object* box = t->gameObject().parent()) box->SetActive(shown);
}

void UIGame::GameEditPuzzleStart() {
    ResetScreen();
    m_Stage = Tables().GetFirstStage();
    EnsureStage3D();
    // Uses the first child already under the model root instead of loading one, and destroys
    // nothing. With an empty root, m_Model and the arc-ball are not assigned here.
    if (engine::Object* root = modelRoot.get(); root && !root->children().empty()) {
        engine::Object* model = root->children().front().get();
        m_Model = model;
        if (auto* controller = model->GetComponent<Model2DController>()) controller->SpawnInGame(viewCamera.get(), false);
        m_ArcBall = model->AddComponent<UtilArcBall>();
        m_ArcBall->SetEnabled(false);
    }
    m_Fsm->ChangeState(State::Play);
    AfterModel(m_ArcBall.get() != nullptr);
}

void UIGame::AfterModel(bool withArcBall) {
    Save();                                                               // 10
    if (UIStar3* s = star3.get()) s->SetStar(3);                          // 11
    if (engine::Object* model = m_Model.get()) model->SetActive(false);   // 12
    gameObject().SetActive(true);
    if (withArcBall)
        if (UtilArcBall* a = m_ArcBall.get()) a->SetEnabled(false);
    FadeIn([this](float v) { EntryCallback(v); });                        // 13
    if (engine::Text* t = elapsedTime.get()) t->SetText(TimeText(0.0f));  // 14
    if (engine::Text* t = curRewardCoin.get())
        t->SetText("+" + std::to_string(m_Stage ? user().playStage.GetCoin(Tables(), m_Stage->id, 0) : 0));
}

void UIGame::EntryCallback(float v) {
    engine::Object* model = m_Model.get();
    if (v >= 0.5f && model && !model->activeSelf()) {
        // The picture grows out of nothing with a half turn about the vertical axis, overshoots
        // by 5 % and settles.
        model->SetActive(true);
        engine::Transform& t = model->transform();
        const glm::vec3 screenScale = transform().localScale();
        const glm::vec3 euler = t.localEulerAngles();
        t.SetLocalScale(glm::vec3(0.0f));
        engine::DOScale(t, screenScale * 1.05f, 1.0f).SetEase(engine::Ease::OutQuint);
        engine::DOLocalRotate(t, euler, 0.85f, true).From(euler + glm::vec3(0.0f, 180.0f, 0.0f)).SetEase(engine::Ease::OutQuint);
        engine::DOScale(t, screenScale, 1.0f).SetDelay(1.0f).SetEase(engine::Ease::OutQuint);
    }
    if (StageKindRules::Of(m_Kind).silhouette) SetBackdropAlpha(v);
    if (v >= 0.8f && m_Fsm && m_Fsm->IsIn(State::Start)) {
        if (UITopCoin* coin = TopCoin()) coin->RefreshCoin(0.0f);
        m_Fsm->ChangeState(State::Play);
    }
}

// ---- fades and the view stack -----------------------------------------------------------------

void UIGame::FadeIn(std::function<void(float)> callback) {
    // The back button is off from the first step of the fade and comes back through onInput, at
    // the same point where the fade lets input in.
    SetIsBackButton(false);
    UIViewFade::FadeIn(m_ChangeTweener, *this, canvasGroup, graphicRaycaster,
                       {.seconds = 1.5f, .inputAt = 1.0f, .ease = engine::Ease::OutQuad, .onStep = std::move(callback),
                        .onInput = [this] { SetIsBackButton(true); }});
}

void UIGame::FadeOut(std::function<void(float)> callback) {
    StopAllRoutines();
    // The counter leaves with the screen; the screen that comes next sets its own (the lobby
    // fades it in with itself). Coming back to the result brings it up again (ShowView).
    if (m_CounterBesideResult) HoldCoinCounter(false);
    if (engine::Object* model = m_Model.get())
        if (auto* c = model->GetComponent<Model2DController>()) c->InitAlpha();
    // The picture fades with the screen; the caller hears how far the fade has got.
    UIViewFade::FadeOut(m_ChangeTweener, *this, canvasGroup, graphicRaycaster,
                        {.seconds = 0.6f, .ease = engine::Ease::OutQuad, .hideAtEnd = false,
                         .onStep = [this, callback = std::move(callback)](float v) {
                             if (engine::Object* model = m_Model.get())
                                 if (auto* c = model->GetComponent<Model2DController>()) c->SetAlpha(v);
                             if (StageKindRules::Of(m_Kind).silhouette) SetBackdropAlpha(v);
                             if (callback) callback(1.0f - v);
                         }});
}

void UIGame::ShowView() {
    if (!m_Fsm || m_Fsm->IsIn(State::Start)) return;   // the coming GameStart fades the screen in
    gameObject().SetActive(true);
    if (m_IsScreenShot) SetShown(resultRoot, true);
    if (m_CounterBesideResult) HoldCoinCounter(true);
    FadeIn([this](float v) {
        if (StageKindRules::Of(m_Kind).silhouette) SetBackdropAlpha(v);
        if (v >= 1.0f) gameObject().SetActive(true);
    });
}

void UIGame::HideView() {
    FadeOut([this](float v) {
        // FadeOut is told not to hide the screen at its end, so this callback does it once the
        // fade is complete.
        if (v >= 1.0f) gameObject().SetActive(false);
    });
}

void UIGame::RemoveView() {
    if (!IsTutorialProgress()) return;
    // Leaving the play screen during the tutorial ends it.
    user().tutorial.SetState(Tutorial::State::End);
    Save();
}

// ---- play -------------------------------------------------------------------------------------

engine::Routine UIGame::EnterPlay() {
    m_PlayTime = 0.0f;                                                    // 1
    m_PlayClock = 0.0;
    UITutorialGame* tutorial = tutorialGame.get();
    UtilArcBall* arcBall = m_ArcBall.get();
    if (IsTutorialProgress() && tutorial) {                               // 2
        switch (user().tutorial.state()) {
            case Tutorial::State::Tutorial1:
                tutorial->ShowMessage(UtilLocal::Get(1009));
                co_await engine::Wait(1.0f);
                tutorial->ShowLeftSwipe();
                if ((arcBall = m_ArcBall.get())) arcBall->isVertical = false;
                UtilAnalytics::TutorialBegin();
                if (arcBall) arcBall->SetEnabled(true);
                tutorial->ShowSkipButton();
                break;
            case Tutorial::State::Tutorial2:
                tutorial->ShowMessage(UtilLocal::Get(1009));
                co_await engine::Wait(1.0f);
                tutorial->ShowDownSwipe();
                if ((arcBall = m_ArcBall.get())) arcBall->isHorizontal = false;
                if (arcBall) arcBall->SetEnabled(true);
                tutorial->ShowSkipButton();
                break;
            default:
                tutorial->ShowMessage(UtilLocal::Get(1010));
                co_await engine::Wait(1.0f);
                if ((arcBall = m_ArcBall.get())) arcBall->SetEnabled(true);
                tutorial->ShowSkipButton();
                break;
        }
    } else if (isLink() && m_LinkFirstHint && tutorial) {
        // A new player's first puzzle is a friend's: the tutorial's first hint shows how to turn it.
        tutorial->ShowMessage(UtilLocal::Get(1009));
        co_await engine::Wait(1.0f);
        tutorial->ShowLeftSwipe();
        if ((arcBall = m_ArcBall.get())) arcBall->SetEnabled(true);
    } else if (arcBall) {
        arcBall->SetEnabled(true);
        StartKind();
    }
    if (m_Stage) UtilAnalytics::StageStart(Tables().GetStageNum(m_Stage->id));   // 3
    co_await engine::NextFrame();
}

void UIGame::UpdatePlay() {
    const float dt = engine::Engine::Current().time().deltaTime;
    if (m_IsResumeGame) {                                                 // 1
        m_ResumeElapsedTime += dt;
        if (m_ResumeElapsedTime >= 1.0f - static_cast<float>(kWholeSecondSlack)) {
            m_IsResumeGame = false;
            m_ResumeElapsedTime = 0.0f;
        }
    } else {                                                              // 2
        m_PlayClock += static_cast<double>(dt);
        m_PlayTime = static_cast<float>(m_PlayClock);
        // The timer shows the time as it stands after this frame, the time a solution now books.
        if (engine::Text* t = elapsedTime.get()) t->SetText(TimeText(m_PlayTime));
        if (engine::Text* t = curRewardCoin.get())
            t->SetText("+" + std::to_string(m_Stage ? user().playStage.GetCoin(Tables(), m_Stage->id, WholeSeconds(m_PlayTime)) : 0));
    }
    if (UIStar3* s = star3.get()) s->SetStar(Stage::GetStar(Tables(), WholeSeconds(m_PlayTime)));   // 3

    UIHintBoard* board = hintBoard.get();
    const bool boardShown = board && board->gameObject().activeSelf();
    engine::Object* model = m_Model.get();
    if (boardShown && model)
        if (engine::Object* body = HintBody()) board->UpdateUI(body->transform());   // 4

    UtilArcBall* arcBall = m_ArcBall.get();
    const bool dragging = arcBall && arcBall->isDragging;
    if (IsTutorialProgress()) {                                           // 5
        if (UITutorialGame* tutorial = tutorialGame.get()) {
            if (dragging) tutorial->HideSwipe();
            if (!m_IsHintClicked && user().tutorial.state() == Tutorial::State::Tutorial3 && m_PlayTime > 2.0f && !boardShown)
                tutorial->ShowHint();
        }
    } else if (isLink() && m_LinkFirstHint) {
        if (UITutorialGame* tutorial = tutorialGame.get(); tutorial && dragging) tutorial->HideSwipe();
    } else if (UIHintButton* button = hintButton.get()) {
        if (!m_IsHintClicked && m_PlayTime > 2.0f && !boardShown && !button->isShown()) button->Show(user().hintEvent);
    }

    // 6. Only while the finger is on the body: a body that coasts into place after the release
    // waits for the next touch.
    // A picture cut in two needs both halves lined up; a half that lines up under the finger stays.
    if (dragging && model && BodiesLined(dragging)) {
        m_Fsm->ChangeState(State::Complete);
        return;
    }
    UpdateKind(dragging);
}

void UIGame::OnApplicationPause(bool paused) {
    engine::Time& time = engine::Engine::Current().time();
    if (paused) {
        time.timeScale = 0.0f;
        return;
    }
    time.timeScale = 1.0f;
    // Starting again from zero gives every resume its full second, even when the game is paused
    // again before the previous one has run out.
    m_ResumeElapsedTime = 0.0f;
    m_IsResumeGame = true;
}

// ---- leaving ----------------------------------------------------------------------------------

void UIGame::HideResult() {
    SetShown(resultRoot, false);
    if (engine::Text* t = resultSuccessDesc.get()) t->gameObject().SetActive(false);
    SetShown(resultReward, false);
    SetShown(resultAdButton, false);
    SetShown(resultAdQuitButton, false);
    SetShown(resultBottomButtons, false);
}

void UIGame::HideTutorial() {
    if (UITutorialGame* t = tutorialGame.get()) t->HideAll();
}

void UIGame::OnCloseClick() {
    // Play goes straight to the lobby, whereas Complete does so only when ShowDecoCinematic
    // returns false. In Start neither branch applies and only the sound is played.
    if (m_Fsm && m_Fsm->IsIn(State::Play)) {
        HideResult();
        StartLobby();
    } else if (m_Fsm && m_Fsm->IsIn(State::Complete)) {
        HideResult();
        if (!ShowDecoCinematic()) StartLobby();
        if (UITopCoin* coin = TopCoin()) coin->RefreshCoin(0.0f);
    }
    PlaySound("se_exit");
}

void UIGame::OnTutorialSkipClick() {
    // The end of the tutorial is set and saved before the lobby is started.
    user().tutorial.SetState(Tutorial::State::End);
    Save();
    HideResult();
    StartLobby();
}

// ---- the completion ---------------------------------------------------------------------------

engine::Routine UIGame::EnterComplete() {
    // 1. The result is booked before anything moves.
    if (UIHintBoard* b = hintBoard.get()) b->gameObject().SetActive(false);
    if (UIHintButton* b = hintButton.get()) b->gameObject().SetActive(false);
    HideTutorial();
    CalcResult();
    // The result shows the time that was booked, to the second.
    if (engine::Text* t = elapsedTime.get()) t->SetText(TimeText(m_PlayTime));
    if (UtilArcBall* a = m_ArcBall.get()) a->SetEnabled(false);
    CompleteKind();
    engine::Object* model = m_Model.get();
    // Every body settles (a classic picture has one: the model itself).
    if (model)
        for (engine::Object* body : PuzzleBodies::Of(*model)) {
            const float z = body->transform().localEulerAngles().z;
            engine::DOLocalRotate(body->transform(), {0.0f, 0.0f, z}, 0.2f).SetEase(engine::Ease::OutQuint);
        }
    co_await engine::Wait(0.2f);
    co_await engine::Wait(0.1f);                                          // 2
    if ((model = m_Model.get())) {                                        // 3
        float longest = 0.0f;
        for (engine::Object* body : PuzzleBodies::Of(*model)) {
            int roll = static_cast<int>(body->transform().localEulerAngles().z) % 360;
            if (roll > 180) roll -= 360;
            const float d = 0.1f + 0.007f * static_cast<float>(std::abs(roll));
            engine::DOLocalRotate(body->transform(), glm::vec3(0.0f), d).SetEase(engine::Ease::Linear);
            longest = std::max(longest, d);
        }
        co_await engine::Wait(longest);
    }
    co_await engine::Wait(0.1f);                                          // 4
    PlaySound("se_success");                                              // 5
    if ((model = m_Model.get())) {
        engine::DOKill(model->transform());
        engine::DOScale(model->transform(), 1.2f, 0.4f).SetEase(engine::Ease::OutQuart);
    }
    co_await engine::Wait(0.08f);
    if (engine::ParticleSystem* burst = successParticleSystem.get()) burst->Play();   // 6
    UtilHaptic::SuccessStage();
    co_await engine::Wait(0.32f);
    if ((model = m_Model.get())) {                                        // 7
        engine::DOKill(model->transform());
        engine::DOScale(model->transform(), 1.0f, 0.6f).SetEase(engine::Ease::InOutQuart);
    }
    co_await engine::Wait(0.6f);
    if ((model = m_Model.get()))                                          // 8
        if (auto* c = model->GetComponent<Model2DController>()) c->ShowSparklingEffect();
    StartRoutine(CoShowResult());
    co_await engine::Wait(1.0f);
    co_await engine::NextFrame();                                         // 9
}
