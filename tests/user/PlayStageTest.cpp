// Stage progress: grades, coins within each stage's cap, solves, and the opening of lands.
// Standard test tables: limits 30 s / 60 s; every stage pays 10/20/40 up to 100; lands 1..3 in
// use with last stages 103, 202 and 301.
#include <gtest/gtest.h>

#include "src/user/PlayStage.h"
#include "user/support/UserTestEnv.h"

namespace {

class PlayStageTest : public UserTestEnv {};

TEST_F(PlayStageTest, GradesAtTheLimits) {
    struct Case {
        int seconds;
        int stars;
    };
    for (const auto& c : {Case{0, 3}, Case{30, 3}, Case{31, 2}, Case{60, 2}, Case{61, 1}, Case{3600, 1}, Case{3601, 0}, Case{-5, 3}})
        EXPECT_EQ(Stage::GetStar(tables(), c.seconds), c.stars) << c.seconds << " s";
}

TEST_F(PlayStageTest, CoinsStopAtTheStageCap) {
    PlayStage play;
    play.CreateStage(101);
    for (int expected : {40, 40, 20, 0, 0}) {
        int coins = -1;
        play.SetStage(tables(), 101, 10, coins);
        EXPECT_EQ(coins, expected);
    }
    EXPECT_EQ(play.GetStage(101)->paidCoin(), 100);
}

TEST_F(PlayStageTest, CoinsOfEachGrade) {
    struct Case {
        int paidBefore;
        int seconds;
        int coins;
    };
    for (const auto& c : {Case{0, 20, 40}, Case{0, 45, 20}, Case{0, 600, 10}, Case{0, 4000, 0}, Case{95, 20, 5}, Case{100, 20, 0},
                          Case{120, 20, 0}, Case{80, 45, 20}, Case{85, 45, 15}}) {
        PlayStage play;
        play.CreateStage(102).SetPaidCoin(c.paidBefore);
        EXPECT_EQ(play.GetCoin(tables(), 102, c.seconds), c.coins) << c.paidBefore << " paid, " << c.seconds << " s";
    }
}

TEST_F(PlayStageTest, NeverStartedStagePaysNothing) {
    PlayStage play;
    EXPECT_EQ(play.GetCoin(tables(), 101, 0), 0);
    int coins = -1;
    play.SetStage(tables(), 101, 10, coins);
    EXPECT_EQ(coins, 0);
    EXPECT_EQ(play.GetStage(101), nullptr);
    EXPECT_EQ(play.GetStar(101), 0);
}

TEST_F(PlayStageTest, CreateStageKeepsAnExistingRecord) {
    PlayStage play;
    Stage& s = play.CreateStage(101);
    EXPECT_EQ(s.id(), 101);
    EXPECT_EQ(s.paidCoin(), 0);
    EXPECT_EQ(s.playTime(), 3600);
    EXPECT_EQ(s.star(), 0);
    s.SetStar(2);
    EXPECT_EQ(play.CreateStage(101).star(), 2);
    EXPECT_EQ(play.stages().size(), 1u);
}

TEST_F(PlayStageTest, SlowerReplayKeepsTheBestGradeButItsTime) {
    PlayStage play;
    play.CreateStage(101);
    int coins = 0;
    play.SetStage(tables(), 101, 20, coins);
    play.SetStage(tables(), 101, 100, coins);
    EXPECT_EQ(play.GetStage(101)->star(), 3);
    EXPECT_EQ(play.GetStage(101)->playTime(), 100);
}

TEST_F(PlayStageTest, SolvingTheCurrentLandsLastStageOpensTheNext) {
    struct Case {
        const char* name;
        int curLand;
        int stage;
        int seconds;
        bool opens2;
    };
    for (const auto& c : {Case{"last stage, graded", 1, 103, 50, true}, Case{"last stage, over an hour", 1, 103, 3601, false},
                          Case{"not the last stage", 1, 102, 10, false}, Case{"last stage of another land", 2, 103, 10, false}}) {
        PlayStage play;
        play.SetCurLandId(c.curLand);
        play.CreateStage(c.stage);
        int coins = 0;
        play.SetStage(tables(), c.stage, c.seconds, coins);
        EXPECT_EQ(play.IsOpenLand(2), c.opens2 && c.curLand == 1) << c.name;
        EXPECT_EQ(play.IsOpenLand(3), c.curLand == 2 && c.stage == 202) << c.name;
    }
}

TEST_F(PlayStageTest, CheckNextOpenLandOpensFromSolvedLastStages) {
    {
        PlayStage play;
        play.CheckNextOpenLand(tables());
        EXPECT_TRUE(play.IsOpenLand(1));
        EXPECT_FALSE(play.IsOpenLand(2));
    }
    {
        // The last stage of land 2 was solved while land 1 was current: land 3 opens at the next start.
        PlayStage play;
        play.CreateStage(202);
        int coins = 0;
        play.SetStage(tables(), 202, 10, coins);
        EXPECT_FALSE(play.IsOpenLand(3));
        play.CheckNextOpenLand(tables());
        EXPECT_TRUE(play.IsOpenLand(3));
        EXPECT_FALSE(play.IsOpenLand(2));
    }
    {
        // A started but unsolved last stage opens nothing.
        PlayStage play;
        play.CreateStage(103);
        int coins = 0;
        play.SetStage(tables(), 103, 4000, coins);
        play.CheckNextOpenLand(tables());
        EXPECT_FALSE(play.IsOpenLand(2));
    }
}

TEST_F(PlayStageTest, CheckNextOpenLandSkipsLandsNotInUse) {
    m_Tables.Write("Land", R"([{"id":1,"isUse":true},{"id":2,"isUse":false},{"id":3,"isUse":true}])");
    m_Tables.Load();
    PlayStage play;
    play.CreateStage(103).SetStar(1);
    play.CheckNextOpenLand(tables());
    EXPECT_TRUE(play.IsOpenLand(1));
    EXPECT_FALSE(play.IsOpenLand(2));
    EXPECT_FALSE(play.IsOpenLand(3));
}

// An earned land change is saved at once as the current land, while the record in play keeps the
// land it is in until the lobby moves the player on; a record read back has no change pending.
TEST_F(PlayStageTest, AnEarnedLandIsTheSavedCurrentLandUntilThePlayerMoves) {
    PlayStage p;
    p.SetCurLandId(1);
    p.SetEarnedLandId(2);
    EXPECT_EQ(p.curLandId(), 1);
    EXPECT_EQ(p.ToJson()["curLandId"], 2);
    PlayStage read;
    read.ReadJson(p.ToJson());
    EXPECT_EQ(read.curLandId(), 2);
    EXPECT_EQ(read.earnedLandId(), 0);
    p.SetCurLandId(2);
    EXPECT_EQ(p.earnedLandId(), 0);
    p.SetCurLandId(1);
    EXPECT_EQ(p.ToJson()["curLandId"], 1);
}

TEST_F(PlayStageTest, OpenLandsAreAddedOnce) {
    PlayStage play;
    play.OpenLand(2);
    play.OpenLand(1);
    play.OpenLand(2);
    ASSERT_EQ(play.openLands().size(), 2u);
    EXPECT_EQ(play.openLands().begin()->key, 2);
}

TEST_F(PlayStageTest, SuccessAndLastOpenStagesOfALand) {
    PlayStage play;
    play.CreateStage(103).SetStar(1);
    play.CreateStage(101);
    play.CreateStage(102).SetStar(3);
    play.CreateStage(201).SetStar(2);
    play.CreateStage(555).SetStar(3);   // no longer in the table
    const auto success = play.GetSuccessStages(tables(), 1);
    ASSERT_EQ(success.size(), 2u);
    EXPECT_EQ(success[0]->id(), 103);
    EXPECT_EQ(success[1]->id(), 102);
    // The greatest id, not the one started last.
    EXPECT_EQ(play.GetLastOpenStageInLand(tables(), 1)->id(), 103);
    EXPECT_EQ(play.GetLastOpenStageInLand(tables(), 3), nullptr);
    EXPECT_EQ(play.GetCurLandTable(tables())->id, 1);
    play.SetCurLandId(42);
    EXPECT_EQ(play.GetCurLandTable(tables()), nullptr);
}

}  // namespace
