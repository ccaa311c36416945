// The play screen with the kinds of stage: what each kind puts on the picture, the line that
// teaches a kind the first time, the completion test over two halves, the silhouette's colours
// and backdrop, the drift, and every kind solved by real drags with the stars, coins and result
// of any stage. A classic stage gets none of it.
#include <gtest/gtest.h>

#include <string>

#include "game/support/GameScreenFixture.h"
#include "src/game/Model2DController.h"
#include "src/game/ModelTriangleController.h"
#include "src/game/PuzzleAngles.h"
#include "src/game/PuzzleBodies.h"
#include "src/game/PuzzleDrift.h"
#include "src/game/PuzzleSilhouette.h"
#include "src/game/PuzzleSolver.h"
#include "src/game/UITutorialGame.h"
#include "src/game/UtilArcBall.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"

namespace {

// Land 1 as the screen's fixture has it, and one stage of each kind in land 2 (three of them
// combining two rules).
const char* kKindStages = R"([
  {"id":101,"landId":1,"resource":"apple","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":301,"landId":2,"resource":"owl","stageCondition":"Normal","kind":"Silhouette","star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":302,"landId":2,"resource":"fox","stageCondition":"Normal","kind":"TwoAtOnce","star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":303,"landId":2,"resource":"panda","stageCondition":"Normal","kind":"Drift","star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":304,"landId":2,"resource":"cat","stageCondition":"Normal","kind":"TwoAtOnce","star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":305,"landId":2,"resource":"owl","stageCondition":"Normal","kind":"SilhouetteTwoAtOnce","star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":306,"landId":2,"resource":"fox","stageCondition":"Normal","kind":"SilhouetteDrift","star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":307,"landId":2,"resource":"panda","stageCondition":"Normal","kind":"TwoAtOnceDrift","star1":10,"star2":20,"star3":40,"rewardMax":100}
])";

class UIGameKindsTest : public GameScreenFixture {
protected:
    const char* StageTable() const override { return kKindStages; }
    bool MessageShown() const {
        const UITutorialGame* t = game->tutorialGame.get();
        return t && t->message && t->message.get()->gameObject().activeInHierarchy();
    }
    std::string MessageText() const { return game->tutorialGame.get()->message.get()->text(); }
    PuzzleSolver::Status SolveByDrags(double seconds = 60.0) {
        PuzzleSolver::Settings settings;
        settings.timeLimit = seconds;
        PuzzleSolver solver(game->model(), settings);
        PuzzleSolver::Status status = PuzzleSolver::Status::Running;
        // As the script's solve-stage does: done once the screen has taken the solution.
        for (int i = 0; i < static_cast<int>(seconds * 60.0) + 10 && status == PuzzleSolver::Status::Running; ++i) {
            if (game->state() == UIGame::State::Complete) {
                Frame([&](engine::Input& in) {
                    if (in.GetPointer()) in.PointerUp(in.pointerPosition());
                });
                return PuzzleSolver::Status::Solved;
            }
            Frame([&](engine::Input& in) { status = solver.Tick(in); });
        }
        if (!solver.failure().empty()) ADD_FAILURE() << solver.failure();
        return status;
    }
    // A finger down on the screen at `point` that holds still for a frame, then lifts.
    void Touch(glm::vec2 point) {
        Frame([&](engine::Input& in) {
            in.PointerMove(point);
            in.PointerDown(point);
        });
        Frame([&](engine::Input& in) { in.PointerMove(point); });
        Frame([&](engine::Input& in) { in.PointerUp(point); });
    }
    glm::vec2 OnScreen(engine::Object* body) const {
        return glm::vec2(game->viewCamera.get()->WorldToScreenPoint(body->transform().position()));
    }
};

TEST_F(UIGameKindsTest, EachKindPutsItsOwnPartsOnThePicture) {
    struct Case {
        int stage;
        StageKind kind;
        bool split, drift, silhouette;
    };
    const Case cases[] = {{101, StageKind::Classic, false, false, false},
                          {301, StageKind::Silhouette, false, false, true},
                          {302, StageKind::TwoAtOnce, true, false, false},
                          {303, StageKind::Drift, false, true, false},
                          {305, StageKind::SilhouetteTwoAtOnce, true, false, true},
                          {306, StageKind::SilhouetteDrift, false, true, true},
                          {307, StageKind::TwoAtOnceDrift, true, true, false}};
    bool opened = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        if (!opened) OpenAndPlay(c.stage);
        else {
            game->GameStart(c.stage);
            for (int i = 0; i < 600 && game->state() != UIGame::State::Play; ++i) Frame();
            Frame();
        }
        opened = true;
        engine::Object* model = game->model();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(game->kind(), c.kind);
        EXPECT_EQ(model->GetComponent<PuzzleBodies>() != nullptr, c.split);
        EXPECT_EQ(PuzzleBodies::Of(*model).size(), c.split ? 2u : 1u);
        EXPECT_EQ(model->GetComponent<PuzzleDrift>() != nullptr, c.drift);
        if (auto* d = model->GetComponent<PuzzleDrift>()) {
            EXPECT_TRUE(d->enabled()) << "the drift starts with play";
        }
        EXPECT_EQ(model->GetComponent<PuzzleSilhouette>() != nullptr, c.silhouette);
        EXPECT_EQ(game->backdrop() != nullptr && game->backdrop()->activeSelf(), c.silhouette);
        EXPECT_EQ(game->arcBall()->pickBody != nullptr, c.split);
        // Only a rule met for the first time teaches; a combination of known rules does not.
        EXPECT_EQ(game->isKindHintShown(), UIGame::KindHintKey(c.kind) != 0);
        EXPECT_EQ(UIGame::KindHintKey(c.kind) != 0, c.kind == StageKind::Silhouette || c.kind == StageKind::TwoAtOnce ||
                                                        c.kind == StageKind::Drift);
    }
}

TEST_F(UIGameKindsTest, AKindTeachesItsLineUntilAStageOfItIsSolved) {
    struct Case {
        int stage;
        int key;
    };
    for (const Case& c : {Case{301, 1060}, Case{302, 1061}, Case{303, 1062}}) {
        SCOPED_TRACE(c.stage);
        if (!game->model()) OpenAndPlay(c.stage);
        else {
            game->GameStart(c.stage);
            for (int i = 0; i < 600 && game->state() != UIGame::State::Play; ++i) Frame();
            Frame();
        }
        ASSERT_TRUE(MessageShown());
        EXPECT_EQ(MessageText(), Text(c.key));
        EXPECT_TRUE(game->isKindHintShown());
        // It stays while the player reads (a touch at once does not take it away), then goes.
        Touch({540.0f, 1500.0f});
        EXPECT_TRUE(MessageShown());
        Seconds(7.0);
        EXPECT_FALSE(MessageShown());
        EXPECT_EQ(SolveByDrags(), PuzzleSolver::Status::Solved);
        EXPECT_EQ(game->state(), UIGame::State::Complete);
        RunResult();
        // Solved once: the next stage of the kind plays without the line.
        game->GameStart(c.stage);
        for (int i = 0; i < 600 && game->state() != UIGame::State::Play; ++i) Frame();
        Frame();
        EXPECT_FALSE(MessageShown());
        EXPECT_FALSE(game->isKindHintShown());
        RunResult(0.1);
    }
    // A classic stage never teaches.
    game->GameStart(101);
    for (int i = 0; i < 600 && game->state() != UIGame::State::Play; ++i) Frame();
    Frame();
    EXPECT_FALSE(MessageShown());
}

TEST_F(UIGameKindsTest, EveryKindIsSolvedByRealDragsAndPaysLikeAnyStage) {
    for (int stage : {301, 302, 303, 304, 305, 306, 307}) {
        SCOPED_TRACE(stage);
        if (!game->model()) OpenAndPlay(stage);
        else {
            game->GameStart(stage);
            for (int i = 0; i < 600 && game->state() != UIGame::State::Play; ++i) Frame();
            Frame();
        }
        for (engine::Object* body : PuzzleBodies::Of(*game->model())) EXPECT_FALSE(PuzzleBodies::IsLined(*body)) << "starts solved";
        const int64_t coinsBefore = player.userInfo.coin();
        ASSERT_EQ(SolveByDrags(), PuzzleSolver::Status::Solved);
        EXPECT_EQ(game->state(), UIGame::State::Complete);
        const Stage* record = player.playStage.GetStage(stage);
        ASSERT_NE(record, nullptr);
        EXPECT_GE(record->star(), 1);
        EXPECT_EQ(player.userInfo.coin() - coinsBefore, game->getCoin());
        EXPECT_GT(game->getCoin(), 0);
        RunResult();
        // Settled: every body faces the player, and the result is up.
        for (engine::Object* body : PuzzleBodies::Of(*game->model()))
            EXPECT_LT(glm::length(glm::vec2(PuzzleAngles::Signed(body->transform().localEulerAngles().x),
                                            PuzzleAngles::Signed(body->transform().localEulerAngles().y))),
                      0.05f);
        EXPECT_FALSE(ResultParts().empty());
    }
}

TEST_F(UIGameKindsTest, TwoHalvesCompleteOnlyWhenBothAreLinedAndALinedHalfStays) {
    OpenAndPlay(302);
    engine::Object* model = game->model();
    auto* split = model->GetComponent<PuzzleBodies>();
    ASSERT_NE(split, nullptr);
    engine::Object* a = split->bodies()[0].get();
    engine::Object* b = split->bodies()[1].get();
    // The first half in place (inside the tolerance), the second far off: a touch on the first
    // locks it in, and the stage goes on.
    a->transform().SetLocalEulerAngles({3.4f, 356.7f, 20.0f});
    b->transform().SetLocalEulerAngles({40.0f, 70.0f, 20.0f});
    Touch(OnScreen(a));
    EXPECT_EQ(game->state(), UIGame::State::Play);
    EXPECT_TRUE(split->IsLocked(*a));
    EXPECT_FALSE(split->IsLocked(*b));
    EXPECT_EQ(game->soundsPlayed().back(), "se_star");
    // Just outside the tolerance the second half does not count.
    Frames(15);
    b->transform().SetLocalEulerAngles({3.6f, 0.0f, 20.0f});
    Touch(OnScreen(b));
    EXPECT_EQ(game->state(), UIGame::State::Play);
    EXPECT_FALSE(split->IsLocked(*b));
    // A press on the locked half now picks the other one.
    const glm::quat before = b->transform().localRotation();
    Frame([&](engine::Input& in) {
        in.PointerMove(OnScreen(a));
        in.PointerDown(OnScreen(a));
    });
    EXPECT_EQ(game->arcBall()->body(), b);
    Frame([&](engine::Input& in) { in.PointerMove(OnScreen(a) + glm::vec2(20.0f, 0.0f)); });
    Frame([&](engine::Input& in) { in.PointerMove(OnScreen(a) + glm::vec2(20.0f, 0.0f)); });
    Frame([&](engine::Input& in) { in.PointerUp(OnScreen(a) + glm::vec2(20.0f, 0.0f)); });
    EXPECT_NE(b->transform().localRotation(), before);
    EXPECT_EQ(a->transform().localEulerAngles(), glm::vec3(0.0f)) << "the locked half stays in its place";
    // Inside the tolerance, the second half solves the stage.
    b->transform().SetLocalEulerAngles({356.6f, 3.4f, 20.0f});
    Touch(OnScreen(b));
    EXPECT_EQ(game->state(), UIGame::State::Complete);
}

TEST_F(UIGameKindsTest, SilhouetteStaysDarkInPlayAndItsColoursComeBackOnTheSolve) {
    OpenAndPlay(301);
    engine::Object* model = game->model();
    auto* silhouette = model->GetComponent<PuzzleSilhouette>();
    ASSERT_NE(silhouette, nullptr);
    Seconds(1.0);
    EXPECT_LT(silhouette->colour(), PuzzleSilhouette::kNearShare);
    const auto* renderer = model->GetComponent<Model2DController>()->triangleControllers().front()->gameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_LT(renderer->sharedMaterial()->color().r, 0.5f);
    EXPECT_NEAR(game->backdrop()->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color().a, 1.0f, 1e-4f);
    SolveNow();
    EXPECT_EQ(game->state(), UIGame::State::Complete);
    Seconds(0.5);
    EXPECT_TRUE(silhouette->revealed());
    EXPECT_NEAR(silhouette->colour(), 1.0f, 1e-6f);
    // Leaving fades the backdrop with the screen, and the next classic stage has none.
    RunResult();
    game->GameStart(101);
    EXPECT_FALSE(game->backdrop()->activeSelf());
}

TEST_F(UIGameKindsTest, DriftTurnsThePictureWhileNobodyTouchesItAndStopsOnTheSolve) {
    OpenAndPlay(303);
    engine::Object* model = game->model();
    Seconds(1.0);   // the entry's half turn has settled
    const glm::quat start = model->transform().localRotation();
    Seconds(2.0);
    const float turned = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(start, model->transform().localRotation())))));
    EXPECT_NEAR(turned, 2.0f * PuzzleDrift::kDegreesPerSecond, 0.2f);
    SolveNow();
    EXPECT_EQ(game->state(), UIGame::State::Complete);
    EXPECT_FALSE(model->GetComponent<PuzzleDrift>()->enabled());
    RunResult();
    const glm::vec3 e = model->transform().localEulerAngles();
    EXPECT_NEAR(PuzzleAngles::Signed(e.x), 0.0f, 0.05f);
    EXPECT_NEAR(PuzzleAngles::Signed(e.y), 0.0f, 0.05f);
}

}  // namespace
