#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/AppModes.h"
#include "engine/app/Application.h"
#include "engine/app/ScriptDriver.h"
#include "engine/core/Random.h"
#include "game/support/PuzzleFixture.h"
#include "src/game/Model2DController.h"
#include "src/game/ModelLoader.h"
#include "src/game/PuzzlePreview.h"
#include "src/game/PuzzleScript.h"
#include "src/game/UtilArcBall.h"

namespace {

class PuzzleScriptTest : public PuzzleFixture {
protected:
    // The fixed seed gives the same start on each run. The path must name a picture that loads,
    // since the result is used at once.
    engine::Object* Prepare(const std::string& path) {
        engine::Object* model = ModelLoader::Load(path);
        engine::Random random(21);
        model->GetComponent<Model2DController>()->SpawnInGame(camera, true, random);
        model->AddComponent<UtilArcBall>();
        return model;
    }
    // Runs a script headless to its end (or `frames` frames); returns the driver's last tick.
    engine::ScriptDriver::Tick Run(const std::string& script, int frames = 4000) {
        engine::ScriptDriver driver(std::make_unique<std::istringstream>(script), "test", true, false);
        // If the frames run out the result is still Continue, so a script that hangs fails a check
        // for Finished instead of blocking the test.
        engine::ScriptDriver::Tick tick = engine::ScriptDriver::Tick::Continue;
        for (int i = 0; i < frames; ++i) {
            // The order matters: the input's frame is opened, the driver puts its pointer events
            // into it, and Step then lets the game react to them.
            engine.input().BeginFrame();
            tick = driver.BeforeFrame(engine);
            if (tick != engine::ScriptDriver::Tick::Continue) break;
            engine.Step(kStep);
        }
        // The driver ends with this call, so its message is copied out for the checks that follow.
        m_Failure = driver.failure();
        return tick;
    }
    std::string m_Failure;
};

TEST_F(PuzzleScriptTest, StateIsNullWithoutAPuzzleInPlay) {
    EXPECT_TRUE(PuzzleScript::State().is_null());
    // A model without an arc-ball (a card copy, a model not yet handed to the player) is not in play.
    ModelLoader::Load("UIOnly/apple");
    EXPECT_EQ(PuzzleScript::FindCurrentPuzzle(), nullptr);
}

TEST_F(PuzzleScriptTest, StateReportsTheLocalAnglesOfTheBody) {
    engine::Object* model = Prepare("Model2D/fox");
    model->transform().SetLocalEulerAngles({10.0f, 350.0f, 20.0f});
    const nlohmann::json s = PuzzleScript::State();
    EXPECT_NEAR(s["x"].get<float>(), 10.0f, 1e-3f);
    EXPECT_NEAR(s["y"].get<float>(), 350.0f, 1e-3f);
    EXPECT_NEAR(s["z"].get<float>(), 20.0f, 1e-3f);
    EXPECT_FALSE(s["solved"].get<bool>());
    model->transform().SetLocalEulerAngles({3.0f, 357.0f, 200.0f});
    EXPECT_TRUE(PuzzleScript::State()["solved"].get<bool>());
}

TEST_F(PuzzleScriptTest, SolveCommandTurnsThePuzzleUntilStateSaysSolved) {
    Prepare("Model2D/owl");
    const auto file = std::filesystem::temp_directory_path() / "shardlands_puzzle_state.json";
    // The state command has to wait for solve to finish, or the file would show an unsolved
    // puzzle.
    EXPECT_EQ(Run("solve 30\nstate " + file.string() + "\n"), engine::ScriptDriver::Tick::Finished) << m_Failure;
    std::ifstream in(file);
    const nlohmann::json state = nlohmann::json::parse(in);
    std::filesystem::remove(file);
    EXPECT_TRUE(state["puzzle"]["solved"].get<bool>()) << state["puzzle"].dump();
    // The solution must come before frame 30 * 60 = 1800, well inside the 4000 frames that Run
    // allows.
    EXPECT_LT(state["frame"].get<int>(), 30 * 60);
}

TEST_F(PuzzleScriptTest, SolveRefusesBadArgumentsAndAMissingPuzzle) {
    for (const char* line : {"solve\n", "solve abc\n", "solve 0\n", "solve 1 2\n"}) {
        EXPECT_EQ(Run(line), engine::ScriptDriver::Tick::Failed) << line;
        EXPECT_NE(m_Failure.find("solve"), std::string::npos) << m_Failure;
    }
}

TEST(PuzzlePreviewTest, StatusTextNamesTheAnglesAndSaysSolved) {
    // Angles are cut to one decimal, so 12.34 reads 12.3, and the last word appears when both
    // angles are within the limit.
    EXPECT_EQ(PuzzlePreview::StatusText("fox", 12.34f, 300.0f), "fox   x 12.3   y 300.0");
    EXPECT_EQ(PuzzlePreview::StatusText("fox", 3.5f, 356.5f), "fox   x 3.5   y 356.5   solved");
}

TEST(PuzzlePreviewTest, PreviewModePreparesThePictureForPlayOrRefusesAMissingOne) {
    engine::Log::SetQuiet(true);
    auto& res = engine::Resources::Main();
    // This test has no fixture, so it drops the roots left by others and sets up its own.
    res.Reset();
    res.AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    engine::AppOptions options;
    options.headless = true;
    engine::Application app(options);
    const engine::AppModes::Start* start = engine::AppModes::Find("preview");
    ASSERT_NE(start, nullptr);

    engine::Log::ClearErrors();
    // The missing picture goes first, while nothing is in play, so the check below can show that a
    // refused start leaves no puzzle behind.
    EXPECT_FALSE((*start)(app, {"Model2D/no_such_picture"}));
    EXPECT_FALSE(engine::Log::ErrorLines().empty());
    EXPECT_EQ(PuzzleScript::FindCurrentPuzzle(), nullptr);

    ASSERT_TRUE((*start)(app, {"Model2D/cat"}));
    engine::Object* model = PuzzleScript::FindCurrentPuzzle();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), "cat");
    auto* arcBall = model->GetComponent<UtilArcBall>();
    ASSERT_NE(arcBall, nullptr);
    EXPECT_TRUE(arcBall->enabled());
    EXPECT_FALSE(model->GetComponent<Model2DController>()->triangleControllers().empty());
    // The quiet switch is global and would otherwise carry over into later tests.
    engine::Log::SetQuiet(false);
}

}  // namespace
