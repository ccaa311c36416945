// The game's own tables, as packed by the build: they load without an error and follow the
// content plan and the economy the game is balanced for.
#include <gtest/gtest.h>

#include <set>

#include "data/support/TestTables.h"
#include "engine/core/Log.h"
#include "src/data/TableCheck.h"
#include "src/data/TableManager.h"

namespace {

class ShippedTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
        testtables::UseShippedTables();
    }
    void TearDown() override {
        TableManager::Reset();
        engine::Resources::Main().Reset();
    }
    const TableManager& Tables() { return TableManager::Instance(); }
};

TEST_F(ShippedTablesTest, LoadWithoutErrors) {
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
    EXPECT_EQ(Tables().GetStages().size(), 40u);
    EXPECT_EQ(Tables().GetAllLands().size(), 4u);
    EXPECT_GE(Tables().GetCards().size(), 6u);
    EXPECT_EQ(Tables().GetBgms().size(), 4u);
    EXPECT_EQ(Tables().GetCommons().size(), static_cast<size_t>(TableEnums::CommonIdCount));
}

TEST_F(ShippedTablesTest, SourceTablesPassTheCheck) {
    const auto problems = TableCheck::Check(std::filesystem::path(SHARDLANDS_SOURCE_DIR) / "content/tables",
                                            std::filesystem::path(SHARDLANDS_CONTENT_RESOURCES) / "Model2D");
    for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST_F(ShippedTablesTest, FollowTheContentPlan) {
    const auto& t = Tables();
    struct LandCase {
        int id;
        const char* scene;
        bool inUse;
        int firstStage;
        int lastStage;
    };
    for (const auto& c : {LandCase{1, "Land_Meadow", true, 1, 13}, LandCase{2, "Land_Seaside", true, 14, 26},
                          LandCase{3, "Land_Town", true, 27, 40}}) {
        auto land = t.GetLand(c.id);
        ASSERT_TRUE(land);
        EXPECT_EQ(land->resource, c.scene);
        EXPECT_EQ(land->isUse, c.inUse);
        EXPECT_EQ(land->landName, 3000 + c.id);
        EXPECT_EQ(land->landDesc, 3100 + c.id);
        EXPECT_EQ(t.GetStagesByLand(c.id).front()->id, c.firstStage);
        EXPECT_EQ(t.GetLastStageOfLand(c.id)->id, c.lastStage);
    }
    EXPECT_FALSE(t.GetLand(4)->isUse);
    EXPECT_TRUE(t.GetStagesByLand(4).empty());
    for (int id = 1; id <= 40; ++id) {
        auto s = t.GetStage(id);
        ASSERT_TRUE(s) << id;
        EXPECT_EQ(t.GetStageNum(id), id);
        EXPECT_EQ(s->scriptString, s->stageCondition == StageCondition::Normal ? 0 : 4000 + id) << id;
    }
    EXPECT_EQ(t.GetStage(7)->stageCondition, StageCondition::ScriptPrince);
    EXPECT_EQ(t.GetStage(40)->resource, "castle");
    EXPECT_EQ(t.GetDefaultBgm()->resource, "bgm_morning_meadow");
    EXPECT_EQ(t.GetDefaultCard()->frontResource, "front_01");
}

TEST_F(ShippedTablesTest, EconomyIsFair) {
    const auto& t = Tables();
    // The three tutorial stages are free, ordinary stages.
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(t.GetStage(id)->firstOpenCoin, 0);
        EXPECT_EQ(t.GetStage(id)->stageCondition, StageCondition::Normal);
    }
    // Every price can be paid by a player who solved every stage before it once with two stars,
    // on top of the starting coins.
    int64_t earned = t.GetCommon(CommonId::CreateUserCoin);
    int64_t spent = 0;
    int priced = 0;
    for (const auto& s : t.GetStages()) {
        if (s->firstOpenCoin > 0) {
            ++priced;
            EXPECT_LE(spent + s->firstOpenCoin, earned) << "stage " << s->id;
            spent += s->firstOpenCoin;
        }
        EXPECT_LE(s->star1, s->star2);
        EXPECT_LE(s->star2, s->star3);
        EXPECT_LE(s->star3, s->rewardMax);
        earned += s->star2;
    }
    EXPECT_GE(priced, 3);
    EXPECT_GT(t.GetCommon(CommonId::LImitTimeStar2), t.GetCommon(CommonId::LimitTimeStar3));
    EXPECT_GT(t.GetCommon(CommonId::AttendanceEventCoinFirst), 0);
    EXPECT_LE(t.GetCommon(CommonId::LobbyTimeEventCool), 30 * 3600);   // a new player gets the lobby gift at once
}

}  // namespace
