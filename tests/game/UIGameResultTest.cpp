// The result of a solution: the panel's presentation and the coin-doubling offer, the coin cap,
// the first solve of a decoration stage, and the ways on (next stage, a closed stage, a locked
// decoration stage, another land, the table's end, retry).
#include <gtest/gtest.h>

#include <algorithm>

#include "game/support/GameScreenFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ring.h"
#include "engine/ui/Text.h"
#include "src/local/UtilLocal.h"
#include "src/ui/ParticleMoveTarget2.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIAdCoinPopup.h"
#include "src/ui/UIBasicOneButtonPopup.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UIViewManager.h"

namespace {

using UIGameResultTest = GameScreenFixture;
using Parts = std::vector<std::string>;

bool Has(const Parts& parts, const std::string& name) { return std::find(parts.begin(), parts.end(), name) != parts.end(); }

TEST_F(UIGameResultTest, ThePanelPresentsItselfStepByStepAndTheOfferTimesOut) {
    OpenAndPlay(101);
    SolveNow(90.0f);
    // With a roll of 90 degrees the picture settles in 0.2 + 0.1 + 0.73 + 0.1 + 0.08 + 0.32 + 0.6
    // = 2.13 s; then the praise 0.7 s later, the coins 0.5 s after it, the offer 0.5 s after that,
    // its "no, thanks" 1.5 s later, and the last step 3.5 s after that.
    struct Step {
        double at;   // seconds since the solution
        // A part named in neither list is not checked at that moment, so a row states only what
        // its step is about.
        std::vector<std::string> shown, hidden;
    };
    const Step steps[] = {
        {2.7, {}, {"resultRoot", "resultSuccessDesc"}},
        {2.95, {"resultRoot", "resultSuccessDesc"}, {"resultReward"}},
        {3.45, {"resultReward"}, {"resultAdButton"}},
        {3.95, {"resultAdButton"}, {"resultAdQuitButton"}},
        {5.45, {"resultAdButton", "resultAdQuitButton"}, {"resultBottomButtons"}},
        {8.7, {"resultAdQuitButton"}, {"resultBottomButtons"}},
        {9.6, {"resultBottomButtons", "remainCoinRoot"}, {"resultAdButton", "resultAdQuitButton"}},
    };
    double now = 2.0 / 60.0;   // SolveNow's frames after the one that solved
    for (const Step& s : steps) {
        // The table holds absolute times and RunResult takes a duration, so the time already spent
        // is subtracted first.
        RunResult(s.at - now);
        now = s.at;
        const Parts parts = ResultParts();
        for (const auto& name : s.shown) EXPECT_TRUE(Has(parts, name)) << name << " at " << s.at;
        for (const auto& name : s.hidden) EXPECT_FALSE(Has(parts, name)) << name << " at " << s.at;
        // The coins on offer stand until the coins earned show, then give way to them.
        EXPECT_EQ(State()["offerShown"], !Has(parts, "resultReward")) << "the coins on offer at " << s.at;
    }
    const std::string praise = State()["praise"];
    bool known = false;
    // Which praise comes up is left open: any one of the eight strings from 1020 to 1027 passes.
    for (int key = 1020; key <= 1027; ++key) known = known || praise == Text(key);
    EXPECT_TRUE(known) << praise;
    // A quick first solve pays the three-star 40 out of the stage's rewardMax of 100, which leaves
    // 60.
    EXPECT_EQ(State()["remainCoin"], "+60");
    EXPECT_EQ(State()["rewardCoin"], "40");
    EXPECT_EQ(std::count(game->soundsPlayed().begin(), game->soundsPlayed().end(), "se_success"), 1);
}

// The offer to double goes away by itself after 5 s: the ring on its button empties meanwhile.
TEST_F(UIGameResultTest, TheOffersRingShowsTheTimeLeft) {
    OpenAndPlay(101);
    SolveNow(90.0f);
    engine::Ring* ring = game->resultAdButton->FindChild("TimeRing")->GetComponent<engine::Ring>();
    struct Step {
        double at;     // seconds since the solution (the offer shows at 3.83)
        float fill;
    } steps[] = {{3.95, 0.976f}, {6.33, 0.5f}, {8.7, 0.026f}};
    double now = 2.0 / 60.0;
    for (const Step& s : steps) {
        RunResult(s.at - now);
        now = s.at;
        ASSERT_TRUE(Has(ResultParts(), "resultAdButton")) << s.at;
        EXPECT_NEAR(ring->fill, s.fill, 0.02f) << "at " << s.at;
    }
}

TEST_F(UIGameResultTest, DoublingWithAVideoAddsTheCoinsASecondTime) {
    // The ad mode is chosen before the wait for a loaded video, so the click on the offer later
    // finds one ready in the mode under test.
    SetAds("reward");
    LoadWithAds();
    OpenAndPlay(101);
    SolveNow();
    RunResult(5.5);
    ASSERT_TRUE(Has(ResultParts(), "resultAdButton"));
    // The 40 coins of the solution are already in the purse here, so the further 40 expected below
    // can come only from the doubling.
    const int64_t afterBooking = player.userInfo.coin();
    const int savesBefore = saves;
    game->OnAdCoinClick();
    RunResult(1.5);
    EXPECT_EQ(player.userInfo.coin(), afterBooking + 40);
    EXPECT_EQ(game->getCoin(), 80);
    EXPECT_EQ(State()["rewardCoin"], "80");
    EXPECT_GT(saves, savesBefore);
    EXPECT_TRUE(Has(ResultParts(), "resultBottomButtons"));
    // getCoin has risen to 80, while the stage's own record still counts 40 towards its cap of
    // 100.
    EXPECT_EQ(player.playStage.GetStage(101)->paidCoin(), 40) << "the doubling is not a payout of the stage";
}

TEST_F(UIGameResultTest, AVideoClosedEarlyDoublesNothingAndShowsToast2002) {
    SetAds("close");
    LoadWithAds();
    OpenAndPlay(101);
    SolveNow();
    RunResult(5.5);
    const int64_t afterBooking = player.userInfo.coin();
    // The video starts but gives no reward. The purse and getCoin must stay as they were, and the
    // result must still move on to its bottom buttons.
    game->OnAdCoinClick();
    RunResult(1.5);
    EXPECT_EQ(player.userInfo.coin(), afterBooking);
    EXPECT_EQ(game->getCoin(), 40);
    ASSERT_FALSE(Toasts().empty());
    EXPECT_EQ(Toasts().back()["message"], Text(2002));
    EXPECT_TRUE(Has(ResultParts(), "resultBottomButtons"));
}

TEST_F(UIGameResultTest, WithoutAReadyVideoTheOfferGoesOnAsDeclined) {
    // LoadWithAds is left out here because it asserts that a video has loaded.
    SetAds("none");
    OpenAndPlay(101);
    SolveNow();
    RunResult(5.5);
    game->OnAdCoinClick();
    Seconds(0.6);   // the coin flight's half second
    EXPECT_FALSE(Toasts().empty()) << "the ad facade's error toast";
    EXPECT_TRUE(Has(ResultParts(), "resultBottomButtons"));
    EXPECT_EQ(game->getCoin(), 40);
}

TEST_F(UIGameResultTest, AStageAtItsCapPaysZeroSkipsTheOfferAndTheRemainingLine) {
    // The paid coins equal the rewardMax of 100, so nothing is left for the three-star 40. The
    // existing record also makes this solve a replay.
    player.playStage.CreateStage(101).SetPaidCoin(100);
    player.playStage.GetStage(101)->SetStar(3);
    OpenAndPlay(101);
    SolveNow();
    EXPECT_EQ(game->getCoin(), 0);
    // An offer left to time out needs 0.7 + 0.5 + 0.5 + 1.5 + 3.5 = 6.7 s even without the
    // picture's settling. Bottom buttons after 5 s therefore show that the offer was skipped, not
    // that it expired.
    RunResult(5.0);
    const Parts parts = ResultParts();
    EXPECT_EQ(State()["rewardCoin"], "0");
    EXPECT_FALSE(Has(parts, "resultAdButton"));
    EXPECT_TRUE(Has(parts, "resultBottomButtons"));
    EXPECT_FALSE(Has(parts, "remainCoinRoot"));
    EXPECT_FALSE(game->isFirstSuccess()) << "a replay is no first success";
}

// The flight's label tells the coins the solution paid (doubled or not); the burst's size is fixed.
TEST_F(UIGameResultTest, TheCoinFlightShowsTheCoinsPaidDoubledOrNotAndNoneAtTheCap) {
    // The counter must exist before the first solve, because the flight takes its destination from
    // the icon behind views->topCoin.
    ParticleMoveTarget2* flight = AddCoinCounter();
    SetAds("reward");
    LoadWithAds();
    struct Case {
        const char* name;
        bool capped, doubled;
        int getCoin;
        const char* label;   // the flight's count label; empty: no flight
    };
    const Case cases[] = {
        {"declined", false, false, 40, "+ 40"},
        {"doubled", false, true, 80, "+ 80"},
        {"at the cap", true, false, 0, ""},
    };
    for (const Case& c : cases) {
        // Each case needs a player without a record for stage 101, or the payouts of earlier cases
        // would count towards the cap. The new User also loses the finished tutorial that SetUp
        // set, so it is set again.
        player = User();
        player.tutorial.SetState(Tutorial::State::End);
        if (c.capped) {
            player.playStage.CreateStage(101).SetPaidCoin(100);
            player.playStage.GetStage(101)->SetStar(3);
        }
        // Clearing the label keeps the "+ 80" of the doubled case from being read in the capped
        // case, where the label must stay empty because no flight writes it.
        flight->count.get()->SetText("");
        OpenAndPlay(101);
        SolveNow();
        RunResult(5.5);
        if (!c.capped) {
            ASSERT_TRUE(Has(ResultParts(), "resultAdButton")) << c.name;
            // Both answers end at the bottom buttons. Only the coins differ, 80 after the video
            // and 40 after the refusal.
            if (c.doubled) game->OnAdCoinClick();
            else game->OnNoThanksClick();
            RunResult(1.5);
        }
        ASSERT_TRUE(Has(ResultParts(), "resultBottomButtons")) << c.name;
        EXPECT_EQ(game->getCoin(), c.getCoin) << c.name;
        EXPECT_EQ(flight->count.get()->text(), c.label) << c.name;
        // An empty label starts with the terminating zero, so the flight's own checks are skipped
        // for the capped case.
        if (*c.label) {
            EXPECT_EQ(flight->particleSystem()->maxParticles, 20) << c.name;
            EXPECT_EQ(flight->destination(), views->topCoin.get()->coinIcon.get()->transform().position()) << c.name;
        }
        // The screen is closed and given a second to finish before the next case pushes it again.
        game->OnCloseClick();
        Seconds(1.0);
    }
}

TEST_F(UIGameResultTest, TheGradesPayWithinTheLimit) {
    struct Case {
        double seconds;
        int stars, coins;
    };
    // The coins are the star3 and star1 values of stage 101 in the fixture's table. A solution at
    // 30 s earns the first, and one at 61 s only the second.
    const Case cases[] = {{30.0, 3, 40}, {61.0, 1, 10}};
    for (const Case& c : cases) {
        player = User();
        player.tutorial.SetState(Tutorial::State::End);
        OpenAndPlay(101);
        // OpenAndPlay has already used up some play time, so only the remainder is waited for. The
        // assertion below confirms the whole second reached before the solve.
        Seconds(c.seconds - game->playTime());
        ASSERT_EQ(State()["playSeconds"], static_cast<int>(c.seconds));
        SolveNow();
        EXPECT_EQ(player.playStage.GetStar(101), c.stars) << c.seconds;
        EXPECT_EQ(game->getCoin(), c.coins) << c.seconds;
        RunResult(3.5);
        EXPECT_EQ(State()["rewardCoin"], std::to_string(c.coins)) << c.seconds;
        game->OnCloseClick();
        Seconds(1.0);
    }
}

TEST_F(UIGameResultTest, TheFirstSolveOfADecorationStageReturnsToTheLobbyWithItsId) {
    OpenAndPlay(102);
    SolveNow();
    RunResult(12.0);
    EXPECT_EQ(lobbyReturns, 1);
    // A closing message without the key reads as 0 and fails the check.
    EXPECT_EQ(lastOutMessage.value("firststageid", 0), 102);

    // The counter restarts so that it counts the replay alone. The player is kept, because the
    // record of the first solve is what makes this one a replay.
    lobbyReturns = 0;
    OpenAndPlay(102);
    SolveNow();
    RunResult(12.0);
    EXPECT_EQ(lobbyReturns, 0) << "a replay stays on the result";
}

TEST_F(UIGameResultTest, CloseOnTheFirstSolveOfADecorationStageLetsThePresentationTakeOver) {
    OpenAndPlay(102);
    SolveNow();
    game->OnCloseClick();
    // No frame runs between the click and this check, so the return to the lobby has to happen
    // inside OnCloseClick itself.
    EXPECT_EQ(lobbyReturns, 1) << "once: the decoration's return, not a second one";
    EXPECT_EQ(lastOutMessage.value("firststageid", 0), 102);
}

// ---- the ways on ------------------------------------------------------------------------------

class UIGameNextTest : public GameScreenFixture {
protected:
    // Twelve seconds outlast the whole presentation with the offer left unanswered, whose buttons
    // are up by 9.6 s. An unplayed decoration stage such as 102 or 104 returns to the lobby within
    // that time, and the tests then click on from there.
    void SolveToTheButtons(int stageId) {
        OpenAndPlay(stageId);
        SolveNow();
        RunResult(12.0);
    }
    // Gives null while no two-button popup is open. The tests use this both to require a question
    // and to show that none was asked.
    UIBasicPopup* TwoButton() { return views->Find<UIBasicPopup>(); }
};

TEST_F(UIGameNextTest, NextInTheSameLandStartsTheNextStage) {
    SolveToTheButtons(104);
    game->OnNextClick();
    EXPECT_EQ(game->stageId(), 105);
    EXPECT_EQ(game->state(), UIGame::State::Start);
    EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{}) << "a new start clears the sounds";
    EXPECT_TRUE(ResultParts().empty());
    EXPECT_EQ(State()["offerShown"], true) << "the next stage offers its coins again";
}

// Next tapped while the coins still fly to the counter: they are booked already, so the next
// stage starts without the counter counting them up over it.
TEST_F(UIGameNextTest, NextDuringTheCoinFlightCountsNothingOverTheNextStage) {
    ParticleMoveTarget2* flight = AddCoinCounter();
    OpenAndPlay(104);
    views->topCoin.get()->SetContext(&game->Context());   // as the view manager hands it out
    views->topCoin.get()->Init(player.userInfo.coin());
    SolveNow();
    RunResult(5.5);
    ASSERT_TRUE(Has(ResultParts(), "resultAdButton"));
    game->OnNoThanksClick();
    Seconds(0.6);
    ASSERT_TRUE(flight->gameObject().activeSelf()) << "the coins are still on their way";
    game->OnNextClick();
    ASSERT_EQ(game->stageId(), 105);
    EXPECT_FALSE(flight->gameObject().activeSelf());
    UITopCoin* counter = views->topCoin.get();
    for (int frame = 0; frame < 180; ++frame) {
        Seconds(1.0 / 60.0);
        ASSERT_EQ(counter->state(), UITopCoin::State::Normal) << "frame " << frame << " of the next stage";
    }
    EXPECT_EQ(counter->shownCoin(), player.userInfo.coin());
    EXPECT_EQ(counter->globalAlpha(), 0.0f);
}

TEST_F(UIGameNextTest, NextOnTheTablesLastStageShowsToast1050) {
    // 201 is the last row of the stage table, so there is no stage to go on to and the screen
    // keeps its stage.
    SolveToTheButtons(201);
    game->OnNextClick();
    ASSERT_FALSE(Toasts().empty());
    EXPECT_EQ(Toasts().back()["message"], Text(1050));
    EXPECT_EQ(game->stageId(), 201);
}

TEST_F(UIGameNextTest, NextIntoALockedDecorationStageShowsTheNoticeAndStartsNothing) {
    SolveToTheButtons(103);   // 104 is a decoration stage; 102 before it was never played
    game->OnNextClick();
    ASSERT_NE(views->Find<UIBasicOneButtonPopup>(), nullptr);
    // The three characters of {0} give way to the number 2. If the string lost its placeholder,
    // find would return npos and replace would throw.
    EXPECT_EQ(Popups().back()["main"], Text(1048).replace(Text(1048).find("{0}"), 3, "2"));
    EXPECT_EQ(Popups().back()["sub"], Text(1049));
    EXPECT_EQ(game->stageId(), 103);
    // A refused stage must leave no record behind, since a record is what marks a stage as opened.
    EXPECT_EQ(player.playStage.GetStage(104), nullptr);
    EXPECT_EQ(game->soundsPlayed().back(), "popup_negative");
}

TEST_F(UIGameNextTest, AClosedStageAsksForItsPriceAndOpensWhenPaid) {
    SolveToTheButtons(102);
    // The purse is set after the solve, so the coins just earned do not count. 50 is exactly the
    // firstOpenCoin of stage 103, the smallest sum that opens it.
    player.userInfo.SetCoin(50);
    game->OnNextClick();
    ASSERT_NE(TwoButton(), nullptr);
    EXPECT_EQ(Popups().back()["main"], Text(1028));
    EXPECT_EQ(Popups().back()["sub"], UtilLocal::Get(1029, {50}));
    TwoButton()->OnOKClick();
    EXPECT_EQ(player.userInfo.coin(), 0);
    EXPECT_EQ(game->stageId(), 103);
    EXPECT_NE(player.playStage.GetStage(103), nullptr);
}

TEST_F(UIGameNextTest, TooFewCoinsForAClosedStageOpensTheAdCoinPopupAndPaysNothing) {
    SolveToTheButtons(102);
    // One coin short of the price. The question is still asked, and the shortage shows only once
    // OK is pressed.
    player.userInfo.SetCoin(49);
    game->OnNextClick();
    ASSERT_NE(TwoButton(), nullptr);
    TwoButton()->OnOKClick();
    EXPECT_NE(views->Find<UIAdCoinPopup>(), nullptr);
    EXPECT_EQ(player.userInfo.coin(), 49);
    EXPECT_EQ(game->stageId(), 102);
    EXPECT_EQ(player.playStage.GetStage(103), nullptr);
}

TEST_F(UIGameNextTest, CancelOnTheClosedStageDoesNothing) {
    SolveToTheButtons(102);
    // With 500 coins the price could be paid, so only the cancel explains why the purse and the
    // stage stay unchanged.
    player.userInfo.SetCoin(500);
    game->OnNextClick();
    ASSERT_NE(TwoButton(), nullptr);
    views->BackView();   // the back key on a two-button popup is its cancel
    EXPECT_EQ(player.userInfo.coin(), 500);
    EXPECT_EQ(game->stageId(), 102);
}

TEST_F(UIGameNextTest, NextIntoAnotherLandAsksThenChangesTheLandThroughTheLoadingView) {
    // Stage 105 is the last of land 1, and the next row, 201, belongs to land 2.
    SolveToTheButtons(105);
    game->OnNextClick();
    ASSERT_NE(TwoButton(), nullptr);
    EXPECT_EQ(Popups().back()["main"], Text(1040));
    EXPECT_EQ(Popups().back()["sub"], Text(1041));
    TwoButton()->OnOKClick();
    // The current land and the loading view change within the OK click, before any further frame.
    // Only the loading of the land and the return to the lobby wait.
    EXPECT_EQ(player.playStage.curLandId(), 2);
    EXPECT_EQ(loadingViews, std::vector<int>{2});
    EXPECT_TRUE(landsLoaded.empty()) << "the land loads 1 s after the loading view";
    Seconds(1.1);
    EXPECT_EQ(landsLoaded, std::vector<std::string>{"Land_B"});
    EXPECT_EQ(lobbyReturns, 1);
}

TEST_F(UIGameNextTest, ALandThatFailsToLoadLeavesTheScreenAsItIs) {
    landLoadSucceeds = false;
    SolveToTheButtons(105);
    game->OnNextClick();
    ASSERT_NE(TwoButton(), nullptr);
    TwoButton()->OnOKClick();
    Seconds(1.5);
    // The attempt is recorded even though it fails, which shows that the load was tried and that
    // its failure held back the lobby.
    EXPECT_EQ(landsLoaded.size(), 1u);
    EXPECT_EQ(lobbyReturns, 0);
}

TEST_F(UIGameNextTest, RetryStartsAtOnceWhileTheStageStillPays) {
    SolveToTheButtons(101);
    // The solve paid 40 of 100, so a replay can still earn coins and no question is needed.
    game->OnRetryClick();
    EXPECT_EQ(TwoButton(), nullptr);
    EXPECT_EQ(game->stageId(), 101);
    EXPECT_EQ(game->state(), UIGame::State::Start);
}

TEST_F(UIGameNextTest, RetryOnAPaidOutStageAsksFirst) {
    // 60 leaves exactly the three-star 40, so the solve below brings the stage to its cap of 100.
    player.playStage.CreateStage(101).SetPaidCoin(60);
    SolveToTheButtons(101);   // pays the last 40
    ASSERT_EQ(player.playStage.GetStage(101)->paidCoin(), 100);
    game->OnRetryClick();
    ASSERT_NE(TwoButton(), nullptr);
    EXPECT_EQ(Popups().back()["main"], Text(1033));
    EXPECT_EQ(Popups().back()["sub"], Text(1034));
    // While the question is open the finished result stays in place. The restart happens only on
    // OK.
    EXPECT_EQ(game->state(), UIGame::State::Complete);
    TwoButton()->OnOKClick();
    EXPECT_EQ(game->state(), UIGame::State::Start);
    EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{}) << "the start after the sound clears the list";
}

}  // namespace
