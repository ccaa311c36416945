/*
 * Lets PuzzleSolver turn pictures to their solution by pointer input alone and checks how each
 * attempt ends. Prepare loads a model, scrambles it from a seed and adds the arc-ball; Solve then
 * ticks the solver once per frame until it leaves the Running state. The solver writes to the
 * frame's input, the arc-ball turns the model from that input, and the solver sees the new angles
 * on a later tick. The tests cover the shipped pictures, difficult starts, the pointer's range and
 * the two ways of giving up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "game/support/PuzzleFixture.h"
#include "src/game/Model2DController.h"
#include "src/game/ModelLoader.h"
#include "src/game/PuzzleAngles.h"
#include "src/game/PuzzleSolver.h"
#include "src/game/UtilArcBall.h"

namespace {

constexpr int kFrameLimit = 60 * 60;  // one minute of game time

class PuzzleSolverTest : public PuzzleFixture {
protected:
    // Prepares a model as the play screen does and lets the solver drag until it is done.
    struct Outcome {
        PuzzleSolver::Status status;
        int frames;
        int drags;
        // Taken as soon as the solver stops, so a test can compare it with the angles some frames
        // later.
        glm::vec3 euler;
        std::string failure;
    };
    Outcome Solve(engine::Object* model, PuzzleSolver::Settings settings = {}) {
        PuzzleSolver solver(model, settings);
        Outcome out{PuzzleSolver::Status::Running, 0, 0, {}, ""};
        // The ten spare frames let an overrun show up as a count above the limit, while the loop
        // still ends if the solver never does.
        while (out.status == PuzzleSolver::Status::Running && out.frames < kFrameLimit + 10) {
            // The tick runs inside the frame's input callback, so its press, move or release
            // belongs to that same frame.
            Frame([&](engine::Input& in) { out.status = solver.Tick(in); });
            ++out.frames;
        }
        out.drags = solver.drags();
        out.euler = model->transform().localEulerAngles();
        out.failure = solver.failure();
        return out;
    }
    // The seed decides the scrambled start, so a failing picture can be repeated. A picture that
    // does not load gives null, which the callers assert on.
    engine::Object* Prepare(const std::string& path, uint32_t seed) {
        engine::Object* model = ModelLoader::Load(path);
        if (!model) return nullptr;
        engine::Random random(seed);
        model->GetComponent<Model2DController>()->SpawnInGame(camera, true, random);
        model->AddComponent<UtilArcBall>();
        return model;
    }
};

TEST_F(PuzzleSolverTest, EveryShippedPictureIsSolvedFromAScrambledStart) {
    // A set sorts the names, and directory order is unspecified. Seeds are handed out in name
    // order from 11, so a picture keeps its start from machine to machine while the list is the
    // same.
    std::set<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(std::string(SHARDLANDS_CONTENT_RESOURCES) + "/Model2D"))
        if (entry.path().extension() == ".gltf") names.insert(entry.path().stem().string());
    // With no pictures found the loop would pass without having checked anything.
    ASSERT_FALSE(names.empty());
    uint32_t seed = 11;
    for (const std::string& name : names) {
        engine::Object* model = Prepare("Model2D/" + name, seed++);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_FALSE(PuzzleAngles::IsSolved(model->transform().localEulerAngles())) << name << " starts solved";
        const Outcome out = Solve(model);
        EXPECT_EQ(out.status, PuzzleSolver::Status::Solved) << name << ": " << out.failure;
        EXPECT_TRUE(PuzzleAngles::IsSolved(out.euler)) << name;
        EXPECT_LE(out.frames, kFrameLimit) << name;
        // At least one drag shows that the solution came from the pointer and that the scrambled
        // start was not already right.
        EXPECT_GE(out.drags, 1) << name;
        Frames(3);  // after the last release nothing coasts away from the solution
        EXPECT_TRUE(PuzzleAngles::IsSolved(model->transform().localEulerAngles())) << name;
        // Removed at once, so the next picture is alone in the scene with its arc-ball.
        engine::Object::DestroyImmediate(model);
    }
}

TEST_F(PuzzleSolverTest, HardStartsAreSolved) {
    // Facing away, on its side, near the poles, and still coasting fast from an earlier fling.
    struct Case {
        glm::vec3 euler;
        glm::vec2 velocity;
    };
    // The start at {0, 0, 0} with a velocity of 600 is already at the right angle but is being
    // carried away from it.
    const Case cases[] = {{{0, 180, 0}, {0, 0}},     {{89, 0, 0}, {0, 0}},       {{271, 179, 33}, {0, 0}},
                          {{45, 135, 270}, {0, 0}},  {{10, 20, 0}, {400, -300}}, {{0, 0, 0}, {600, 0}},
                          {{300, 250, 10}, {-50, 900}}};
    for (const Case& c : cases) {
        engine::Object* model = Prepare("Model2D/apple", 3);
        ASSERT_NE(model, nullptr);
        // Set after Prepare, so these angles replace the scrambled ones and the seed has no effect
        // on the start.
        model->transform().SetLocalEulerAngles(c.euler);
        model->GetComponent<UtilArcBall>()->velocity = c.velocity;
        const Outcome out = Solve(model);
        EXPECT_EQ(out.status, PuzzleSolver::Status::Solved) << c.euler.x << ", " << c.euler.y << ": " << out.failure;
        EXPECT_TRUE(PuzzleAngles::IsSolved(out.euler));
        engine::Object::DestroyImmediate(model);
    }
}

TEST_F(PuzzleSolverTest, TheSolverOnlyMovesThePointerInsideTheScreen) {
    engine::Object* model = Prepare("Model2D/fox", 5);
    PuzzleSolver solver(model);
    PuzzleSolver::Status status = PuzzleSolver::Status::Running;
    int presses = 0, releases = 0;
    for (int frame = 0; frame < kFrameLimit && status == PuzzleSolver::Status::Running; ++frame) {
        // The checks run right after the tick, inside the callback, where the down and up flags
        // still describe this frame. Each flag adds 0 or 1 to its count.
        Frame([&](engine::Input& in) {
            status = solver.Tick(in);
            const glm::vec2 p = in.pointerPosition();
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, static_cast<float>(in.screenWidth()));
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, static_cast<float>(in.screenHeight()));
            presses += in.GetPointerDown();
            releases += in.GetPointerUp();
        });
    }
    EXPECT_EQ(status, PuzzleSolver::Status::Solved);
    EXPECT_EQ(presses, releases) << "every press is released";
    // Equal counts alone do not show the order; the pointer must also be up at the end.
    EXPECT_FALSE(engine.input().GetPointer());
}

TEST_F(PuzzleSolverTest, ALockedAxisThatNeedsTurningIsAFailureNotAHang) {
    engine::Object* model = Prepare("Model2D/apple", 3);
    model->transform().SetLocalEulerAngles({0, 90, 0});
    // A yaw of 90 needs a horizontal turn, which this lock forbids. The message must speak of the
    // lock, which tells this failure from a timeout.
    model->GetComponent<UtilArcBall>()->isHorizontal = false;
    const Outcome out = Solve(model);
    EXPECT_EQ(out.status, PuzzleSolver::Status::Failed);
    EXPECT_NE(out.failure.find("locked"), std::string::npos) << out.failure;
}

TEST_F(PuzzleSolverTest, GivesUpAfterTheTimeLimitWhenTheArcBallNeverTurns) {
    engine::Object* model = Prepare("Model2D/apple", 3);
    model->transform().SetLocalEulerAngles({0, 90, 0});
    model->GetComponent<UtilArcBall>()->SetEnabled(false);  // the screen never hands over
    PuzzleSolver::Settings settings;
    // Two seconds at 60 frames a second are 120 frames; the check below allows three either way.
    settings.timeLimit = 2.0;
    const Outcome out = Solve(model, settings);
    EXPECT_EQ(out.status, PuzzleSolver::Status::Failed);
    EXPECT_NEAR(out.frames, 2 * 60, 3);
    EXPECT_NE(out.failure.find("not solved within 2 s"), std::string::npos) << out.failure;
}

}  // namespace
