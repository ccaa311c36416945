// The play screen with one of the player's own pictures: read from its model file, played with the
// tutorial off (even for a player still in it) and hints as usual, no coins on offer or paid, no
// coin lines on the result, the stars and time booked in the record's own member, a retry that
// plays the same picture, and a stage after it that is a stage again.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/model/PictureModelWriter.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "src/game/UtilArcBall.h"
#include "game/support/GameScreenFixture.h"
#include "src/ui/UIViewManager.h"

namespace fs = std::filesystem;

namespace {

class UIGamePictureTest : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        std::random_device rd;
        m_Dir = fs::temp_directory_path() / ("shardlands-picture-play-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_Dir);
        // A small picture of four coloured triangles, turned away as the picture tool would.
        engine::PictureModel model;
        model.name = "cat";
        model.angleX = 40.0f;
        model.angleY = -35.0f;
        model.angleZ = 20.0f;
        const glm::vec3 c[] = {{-2, -1.5f, 0}, {2, -1.5f, 0}, {2, 1.5f, 0}, {-2, 1.5f, 0}, {0, 0, 0}};
        const glm::vec4 colours[] = {{0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.6f, 0.9f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 0.4f, 1}};
        for (int i = 0; i < 4; ++i) {
            engine::PictureTriangle t;
            t.positions = {c[i], c[(i + 1) % 4], c[4]};
            t.colors = {colours[i], colours[i], colours[i]};
            model.triangles.push_back(t);
        }
        m_Model = m_Dir / "cat.png.gltf";
        ASSERT_TRUE(engine::PictureModelWriter::WriteFile(model, m_Model));
    }
    void TearDown() override {
        GameScreenFixture::TearDown();
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }
    void PlayPicture(const fs::path& model) {
        views->PushView(game, nullptr, [this](ViewMessage& out) { lastOutMessage = out; });
        game->GamePictureStart("cat.png", model);
        for (int i = 0; i < 600; ++i) {
            Frame();
            if (game->state() == UIGame::State::Play && game->arcBall() && game->arcBall()->enabled()) break;
        }
        ASSERT_EQ(game->state(), UIGame::State::Play);
        Frame();
    }
    bool CoinBoxShown() const {
        const engine::Object* box = game->curRewardCoin ? game->curRewardCoin.get()->gameObject().parent() : nullptr;
        return box && box->activeInHierarchy();
    }

    fs::path m_Dir, m_Model;
};

TEST_F(UIGamePictureTest, APictureIsPlayedWithoutTutorialOrCoinsAndItsGradeIsBooked) {
    player.tutorial.SetState(Tutorial::State::Tutorial1);
    player.userInfo.SetCoin(500);
    PlayPicture(m_Model);
    EXPECT_EQ(State()["pictureId"], "cat.png");
    EXPECT_EQ(State()["stageId"], 0);
    EXPECT_EQ(State()["tutorial"], nlohmann::json::array());
    EXPECT_TRUE(game->arcBall()->isHorizontal && game->arcBall()->isVertical);   // no tutorial locks
    EXPECT_FALSE(CoinBoxShown());
    EXPECT_EQ(game->model()->name(), "cat");
    EXPECT_EQ(game->model()->children().size(), 4u);

    Seconds(2.5);   // the hint is offered as on a stage
    EXPECT_TRUE(State()["hint"]["button"].get<bool>());

    const int savesBefore = saves;
    SolveNow();
    RunResult(12.0);
    EXPECT_EQ(game->state(), UIGame::State::Complete);
    EXPECT_EQ(player.userInfo.coin(), 500);
    EXPECT_EQ(game->getCoin(), 0);
    const auto parts = ResultParts();
    EXPECT_NE(std::find(parts.begin(), parts.end(), "resultBottomButtons"), parts.end());
    for (const char* coinLine : {"resultReward", "resultAdButton", "resultAdQuitButton", "remainCoinRoot"})
        EXPECT_EQ(std::find(parts.begin(), parts.end(), coinLine), parts.end()) << coinLine;
    engine::Object* next = game->resultBottomButtons.get()->FindChild("NextButton");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->activeSelf());
    const MyPictures::Record* record = player.myPictures.Get("cat.png");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->star, 3);
    EXPECT_EQ(record->playTime, 2);
    EXPECT_GT(saves, savesBefore);
    // The stages' progress and the tutorial are the player's as they were.
    EXPECT_EQ(player.tutorial.state(), Tutorial::State::Tutorial1);
    EXPECT_EQ(player.playStage.GetStage(101), nullptr);
}

TEST_F(UIGamePictureTest, RetryPlaysThePictureAgainAndAStageAfterItIsAStageAgain) {
    PlayPicture(m_Model);
    SolveNow();
    RunResult(12.0);
    game->OnRetryClick();
    EXPECT_EQ(State()["pictureId"], "cat.png");
    EXPECT_EQ(game->model()->children().size(), 4u);

    game->GameStart(101);
    EXPECT_EQ(State()["pictureId"], "");
    EXPECT_EQ(State()["stageId"], 101);
    EXPECT_TRUE(CoinBoxShown());
    engine::Object* next = game->resultBottomButtons.get()->FindChild("NextButton");
    ASSERT_NE(next, nullptr);
    for (int i = 0; i < 600 && !(game->arcBall() && game->arcBall()->enabled()); ++i) Frame();
    Frame();
    SolveNow();
    RunResult(12.0);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_GT(player.userInfo.coin(), 0);
}

TEST_F(UIGamePictureTest, AModelThatCannotBeReadIsNamedAndNothingIsBooked) {
    const fs::path broken = m_Dir / "broken.gltf";
    { std::ofstream(broken) << "{ not a model"; }
    engine::Log::ClearErrors();
    views->PushView(game, nullptr, [this](ViewMessage& out) { lastOutMessage = out; });
    game->GamePictureStart("broken.png", broken);
    Seconds(3.0);
    EXPECT_EQ(game->model(), nullptr);
    bool named = false;
    for (const auto& line : engine::Log::ErrorLines()) named = named || line.find("broken.gltf") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_TRUE(player.myPictures.empty());
}

}  // namespace
