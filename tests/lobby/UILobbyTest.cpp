#include <gtest/gtest.h>

#include "lobby/support/LobbyFixture.h"
#include "src/app/AppManager.h"
#include "src/app/AppSound.h"
#include "src/lobby/UILobby.h"
#include "src/ui/UIBasicOneButtonPopup.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

namespace {

// ---- the rows of a land ------------------------------------------------------------------------

struct RowsCase {
    const char* name;
    std::vector<const char*> conditions;     // land 1's stages in table order, ids from 1
    std::vector<std::vector<int>> rows;
};

std::string StagesOf(const std::vector<const char*>& conditions) {
    std::string out = "[";
    for (size_t i = 0; i < conditions.size(); ++i) {
        out += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i + 1) + R"(,"landId":1,"resource":"apple","stageCondition":")" +
               conditions[i] + R"(","scriptString":4004,"star1":10,"star2":20,"star3":40,"rewardMax":60})";
    }
    return out + "]";
}

class LobbyRowsTest : public LobbyFixture, public ::testing::WithParamInterface<RowsCase> {
protected:
    void SetUp() override { Boot(StagesOf(GetParam().conditions)); }
};

TEST_P(LobbyRowsTest, NormalStagesPairUpAndEveryDecorationStageHasARowOfItsOwn) {
    ShowLobby();
    EXPECT_EQ(lobby->RowStageIds(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Rows, LobbyRowsTest, ::testing::Values(
    RowsCase{"NormalNormalNormalDecoNormal", {"Normal", "Normal", "Normal", "Deco", "Normal"}, {{1, 2}, {3}, {4}, {5}}},
    RowsCase{"FourNormals", {"Normal", "Normal", "Normal", "Normal"}, {{1, 2}, {3, 4}}},
    RowsCase{"DecoFirst", {"Deco", "Normal", "Normal"}, {{1}, {2, 3}}},
    RowsCase{"TwoDecosInARow", {"Normal", "Deco", "ScriptPrince", "Normal"}, {{1}, {2}, {3}, {4}}},
    RowsCase{"StoryStageEndsAPair", {"Normal", "ScriptPrince", "Normal", "Normal", "Normal"}, {{1}, {2}, {3, 4}, {5}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- a tapped card -----------------------------------------------------------------------------

class LobbyClickTest : public LobbyFixture {};

TEST_F(LobbyClickTest, ReplayOfAStageThatHasPaidOutAsksFirstAndStartsOnlyOnOk) {
    SetStage(1, 3, 60);
    ShowLobby();
    lobby->OnStageClick(1);
    ASSERT_EQ(FrontView(), "UIBasicPopup");
    EXPECT_EQ(Popups().back()["main"], Text(1033));
    EXPECT_FALSE(lobby->isGameStart());
    static_cast<UIBasicPopup*>(views->GetFrontView())->OnOKClick();
    EXPECT_TRUE(lobby->isGameStart());
}

TEST_F(LobbyClickTest, ReplayWithCoinsLeftStartsAtOnce) {
    SetStage(1, 1, 10);
    ShowLobby();
    lobby->OnStageClick(1);
    EXPECT_TRUE(lobby->isGameStart());
    EXPECT_TRUE(Popups().empty());
}

TEST_F(LobbyClickTest, LockedDecorationStageNamesThePreviousOneAndTakesNoCoins) {
    SetStage(4, 0, 0);   // opened but never solved
    player().userInfo.SetCoin(500);
    ShowLobby();
    lobby->OnStageClick(6);
    ASSERT_EQ(FrontView(), "UIBasicOneButtonPopup");
    EXPECT_EQ(Popups().back()["main"], "Solve stage 4 first!");
    EXPECT_EQ(player().userInfo.coin(), 500);
    EXPECT_EQ(player().playStage.GetStage(6), nullptr);
    EXPECT_FALSE(lobby->isGameStart());
    EXPECT_EQ(AppSound::played().back(), "popup_negative");
}

TEST_F(LobbyClickTest, DecorationStageOpensOnceThePreviousOneIsSolved) {
    SetStage(4, 2, 20);
    ShowLobby();
    lobby->OnStageClick(6);
    EXPECT_TRUE(lobby->isGameStart());
}

struct PriceCase {
    const char* name;
    int64_t coins;
    bool opens;
    int64_t coinsAfter;
};

class LobbyPriceTest : public LobbyFixture, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(LobbyPriceTest, APricedStageOpensOnlyWhenTheCoinsReach) {
    player().userInfo.SetCoin(GetParam().coins);
    ShowLobby();
    lobby->OnStageClick(5);   // price 50
    EXPECT_EQ(lobby->isGameStart(), GetParam().opens);
    EXPECT_EQ(player().userInfo.coin(), GetParam().coinsAfter);
    EXPECT_EQ(SavedPlayer().userInfo.coin(), GetParam().opens ? GetParam().coinsAfter : 200);   // 200: the new player's save
    if (!GetParam().opens) {
        EXPECT_EQ(FrontView(), "UIAdCoinPopup");
    }
}

INSTANTIATE_TEST_SUITE_P(Price, LobbyPriceTest, ::testing::Values(
    PriceCase{"OneShort", 49, false, 49},
    PriceCase{"Exactly", 50, true, 0},
    PriceCase{"More", 75, true, 25}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LobbyClickTest, AFreeStageCostsNothing) {
    player().userInfo.SetCoin(7);
    ShowLobby();
    lobby->OnStageClick(2);
    EXPECT_TRUE(lobby->isGameStart());
    EXPECT_EQ(player().userInfo.coin(), 7);
}

TEST_F(LobbyClickTest, ASecondStageChosenWhileTheFirstStartsIsIgnored) {
    ShowLobby();
    const size_t before = AppSound::played().size();
    lobby->SelStage(1);
    lobby->SelStage(2);
    Seconds(1.0);
    EXPECT_EQ(std::count(AppSound::played().begin() + before, AppSound::played().end(), "se_cardopen"), 1);
    EXPECT_EQ(app->state(), AppManager::State::Game);
    EXPECT_FALSE(lobby->gameObject().activeSelf());
}

// ---- the back key ------------------------------------------------------------------------------

class LobbyBackTest : public LobbyFixture {};

TEST_F(LobbyBackTest, BackWhileTheLobbyFadesInDoesNothing) {
    app->AppStart();
    Frames(10);
    ASSERT_FALSE(lobby->IsBackButton());
    PressBack();
    EXPECT_EQ(FrontView(), "UILobby");
    EXPECT_EQ(views->GetCount(), 1);
}

TEST_F(LobbyBackTest, BackOnTheShownLobbyOpensMoreGames) {
    ShowLobby();
    ASSERT_TRUE(lobby->IsBackButton());
    PressBack();
    EXPECT_EQ(FrontView(), "UIMoreGames");
    EXPECT_EQ(AppSound::played().back(), "popup_negative");
}

TEST_F(LobbyBackTest, BackOverAPopupInTheLobbyClosesThePopup) {
    SetStage(1, 3, 60);
    ShowLobby();
    lobby->OnStageClick(1);
    ASSERT_EQ(FrontView(), "UIBasicPopup");
    PressBack();
    EXPECT_EQ(FrontView(), "UILobby");
    EXPECT_FALSE(lobby->isGameStart());   // the dismissal runs the cancel action
}

TEST_F(LobbyBackTest, BackDuringPlayLeavesAnyViewButThePlayScreenAndTheBasicPopup) {
    player().userInfo.SetCoin(0);
    ShowLobby();
    lobby->SelStage(1);
    Seconds(1.0);
    ASSERT_EQ(app->state(), AppManager::State::Game);
    views->ShowAdCoinPopup();
    ASSERT_EQ(FrontView(), "UIAdCoinPopup");
    PressBack();
    EXPECT_EQ(FrontView(), "UIAdCoinPopup");
    views->ShowBasicPopup([] {}, [] {}, "?");
    PressBack();
    EXPECT_EQ(FrontView(), "UIAdCoinPopup");
}

// ---- the review prompt -------------------------------------------------------------------------

struct ReviewCase {
    const char* name;
    int lastOpenStage;        // 0: none opened in the land
    bool shownBefore;
    bool attendanceDue;
    bool due;
};

class LobbyReviewTest : public LobbyFixture, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(LobbyReviewTest, ThePromptComesOnceFarEnoughInAndNotOverTheDailyGift) {
    // ReviewLimitStage is 2 in the test tables.
    for (int id = 1; id <= GetParam().lastOpenStage; ++id) SetStage(id, 1, 10);
    player().history.SetIsShowReview(GetParam().shownBefore);
    if (GetParam().attendanceDue) player().attendanceEvent = AttendanceEvent();
    EXPECT_EQ(UILobby::IsReviewDue(player()), GetParam().due);
}

INSTANTIATE_TEST_SUITE_P(Review, LobbyReviewTest, ::testing::Values(
    ReviewCase{"NothingOpened", 0, false, false, false},
    ReviewCase{"BelowTheLimit", 1, false, false, false},
    ReviewCase{"AtTheLimit", 2, false, false, true},
    ReviewCase{"PastTheLimit", 5, false, false, true},
    ReviewCase{"ShownBefore", 5, true, false, false},
    ReviewCase{"GiftDue", 5, false, true, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
