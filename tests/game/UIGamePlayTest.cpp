// The play screen from the stage's start to the solution: the fade-in and the entry, the clock,
// stars and coins on offer, pausing, the hint button and the hint, the completion test, and
// leaving during play.
#include <gtest/gtest.h>

#include "game/support/GameScreenFixture.h"
#include "engine/ui/RectTransform.h"
#include "src/game/Model2DController.h"
#include "src/game/UIHintBoard.h"
#include "src/game/UIStar3.h"
#include "src/game/UtilArcBall.h"
#include "engine/core/Random.h"

#include <glm/gtc/quaternion.hpp>

namespace {

// Seconds are cut and not rounded, so 59.9 still reads 59 and 75.9 gives 1 minute 15. Minutes have
// no upper limit: 6000 seconds are 100 minutes, with three digits.
TEST(UIGameRules, TimeTextIsMinutesAndSecondsOfWholeSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{0.0f, "00'00''"}, {59.9f, "00'59''"}, {60.0f, "01'00''"}, {75.9f, "01'15''"}, {6000.0f, "100'00''"}};
    for (const Case& c : cases) EXPECT_EQ(UIGame::TimeText(c.seconds), c.text) << c.seconds;
}

// Both angles must lie within 3.5 degrees of zero, counted around the circle: 356.5 is -3.5 and
// passes, 356.4 is -3.6 and fails. The roll is not even a parameter.
TEST(UIGameRules, CompletionPassesWithinTheToleranceOfZeroOnBothAxes) {
    struct Case {
        float x, y;
        bool passes;
    };
    const Case cases[] = {{3.5f, 356.5f, true}, {0.0f, 0.0f, true},     {3.6f, 0.0f, false}, {0.0f, 356.4f, false},
                          {359.9f, 3.4f, true}, {180.0f, 0.0f, false}, {0.0f, 90.0f, false}};
    for (const Case& c : cases) EXPECT_EQ(UIGame::PassesCompletion(c.x, c.y), c.passes) << c.x << ", " << c.y;
}

using UIGamePlayTest = GameScreenFixture;

TEST_F(UIGamePlayTest, StartFadesInShowsTheModelAtHalfAndPlaysAfterFourFifths) {
    Open(101);
    EXPECT_EQ(game->state(), UIGame::State::Start);
    EXPECT_FALSE(game->model()->activeSelf());
    EXPECT_NE(player.playStage.GetStage(101), nullptr) << "the stage's record is made at the start";
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(State()["timeText"], "00'00''");
    EXPECT_EQ(State()["offerCoin"], 40);
    EXPECT_EQ(State()["stars"], 3);
    EXPECT_FALSE(game->IsBackButton());
    // Ease-out-quad passes 0.5 at about 0.44 s and 0.8 at about 0.83 s of the 1.5 s fade.
    Seconds(0.40);
    // After 0.40 s the eased value is 1 - (1 - 0.40 / 1.5)^2 = 0.46, still under the half at which
    // the model appears.
    EXPECT_FALSE(game->model()->activeSelf());
    Seconds(0.10);
    // At 0.50 s the value is 0.56, past the half but short of the 0.8 that starts play.
    EXPECT_TRUE(game->model()->activeSelf());
    EXPECT_EQ(game->state(), UIGame::State::Start);
    Seconds(0.40);
    // At 0.90 s the value is 0.84, so play has begun although the fade is still running.
    EXPECT_EQ(game->state(), UIGame::State::Play);
    EXPECT_TRUE(game->arcBall()->enabled());
    Seconds(0.7);
    // By now 1.6 s have passed and the fade of 1.5 s is over; until then the back button is
    // refused.
    EXPECT_TRUE(game->IsBackButton());
    // The entry settles at the screen's own scale.
    Seconds(1.5);
    EXPECT_NEAR(game->model()->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(UIGamePlayTest, TutorialPicturesGetNoRandomHalfTurn) {
    struct Case {
        Tutorial::State tutorial;
        bool turnsAtRandom;
    };
    const Case cases[] = {{Tutorial::State::Tutorial1, false}, {Tutorial::State::Tutorial3, false}, {Tutorial::State::End, true}};
    // Declared outside both loops, because the screen is opened once and later rounds restart the
    // stage on it.
    bool opened = false;
    for (const Case& c : cases) {
        player.tutorial.SetState(c.tutorial);
        int halfTurns = 0;
        // Sixteen seeds make a false failure very unlikely: if three pictures in four are turned,
        // the chance that none is turned is one in 4^16, about one in four billion.
        for (uint32_t seed = 1; seed <= 16; ++seed) {
            // Seeded before the start, since the start draws the half turn from this generator.
            engine::Random::Main().Seed(seed);
            if (!opened) Open(101);
            else game->GameStart(101);
            opened = true;
            // Right after the start, before the entry animation turns it: the picture's own turn,
            // plus the half turn when there is one.
            const auto* picture = game->model()->GetComponent<Model2DController>();
            ASSERT_NE(picture, nullptr);
            const glm::quat own(glm::radians(glm::vec3(picture->angleX, picture->angleY, picture->angleZ)));
            // The dot product of two unit quaternions is the cosine of half the angle between
            // them: 1 for the same turn, 0 for a half turn. The absolute value is needed because q
            // and -q are the same rotation.
            const float match = std::abs(glm::dot(own, game->model()->transform().rotation()));
            if (match < 0.9999f) ++halfTurns;
        }
        if (c.turnsAtRandom) EXPECT_GT(halfTurns, 0) << "normal play turns three pictures in four by half";
        else EXPECT_EQ(halfTurns, 0) << static_cast<int>(c.tutorial);
    }
}

TEST_F(UIGamePlayTest, ClockStarsAndOfferFollowThePlayTime) {
    OpenAndPlay(101);
    struct Step {
        double until;       // seconds of play
        const char* text;
        int stars, offer;
    };
    const Step steps[] = {{10.0, "00'10''", 3, 40}, {31.5, "00'31''", 2, 20}, {61.5, "01'01''", 1, 10}};
    double played = game->playTime();
    for (const Step& s : steps) {
        Seconds(s.until - played);
        played = s.until;
        const auto st = State();
        EXPECT_EQ(st["timeText"], s.text) << s.until;
        EXPECT_EQ(st["stars"], s.stars) << s.until;
        EXPECT_EQ(st["offerCoin"], s.offer) << s.until;
    }
}

// The grade is written on every frame of play: a shown star pops in once, when it is shown, and
// then rests at its full size (it does not start its pop again on every frame); when the grade
// drops the stars that stay keep their size.
TEST_F(UIGamePlayTest, TheStarsOfTheGradeRestAtFullSizeDuringPlay) {
    OpenAndPlay(101);
    UIStar3* stars = game->star3.get();
    ASSERT_NE(stars, nullptr);
    ASSERT_EQ(stars->icons.size(), 3u);
    // Reads the scale anew at each call, so the same helper serves before and after the grade
    // drops.
    auto scale = [&](size_t i) { return stars->icons[i]->transform().localScale().x; };
    Seconds(1.0);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(stars->icons[i]->activeSelf()) << i;
        EXPECT_NEAR(scale(i), 1.0f, 0.01f) << "star " << i + 1 << " after a second of play";
    }
    // Runs on to 31.5 s of play, just after the third star is lost.
    Seconds(31.5 - game->playTime());
    EXPECT_FALSE(stars->icons[2]->activeSelf()) << "two stars after 31 s";
    for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(scale(i), 1.0f, 0.01f) << "star " << i + 1 << " after the grade dropped";
}

TEST_F(UIGamePlayTest, AfterTheReturnFromThePauseTheClockHoldsForOneSecond) {
    OpenAndPlay(101);
    Seconds(3.0);
    const float before = game->playTime();
    engine.SetApplicationPaused(true);
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    Seconds(2.0);
    EXPECT_FLOAT_EQ(game->playTime(), before) << "nothing runs while the time scale is 0";
    engine.SetApplicationPaused(false);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    Seconds(1.0);
    // The comparison is practically exact because no frame in this second may add to the clock.
    EXPECT_FLOAT_EQ(game->playTime(), before);
    Seconds(1.0);
    // The hold is over, so this second counts in full; the tolerance covers about one frame.
    EXPECT_NEAR(game->playTime(), before + 1.0f, 0.02f);
}

TEST_F(UIGamePlayTest, HintButtonShowsAfterTwoSecondsWithTheFreeLabelWhenTheCooldownIsOver) {
    OpenAndPlay(101);
    // Stops just before two seconds of play, and the next step of 0.2 s crosses that mark, so the
    // two checks enclose the moment the button appears.
    Seconds(1.9 - game->playTime());
    EXPECT_FALSE(State()["hint"]["button"]);
    Seconds(0.2);
    auto hint = State()["hint"];
    EXPECT_TRUE(hint["button"]);
    EXPECT_TRUE(hint["free"]);
    EXPECT_FALSE(hint["video"]);

    game->OnHintClick();
    // The state is a snapshot and has to be fetched again after the click.
    hint = State()["hint"];
    EXPECT_TRUE(hint["board"]);
    EXPECT_FALSE(hint["button"]);
    EXPECT_TRUE(hint["taken"]);
    EXPECT_EQ(game->playTime(), 0.0f) << "the clock starts again at the hint";
    EXPECT_FALSE(player.hintEvent.IsCanReceive()) << "the free hint's cooldown restarts";
    // Longer than the two seconds after which the button first appeared, so a button that could
    // come back would be showing by now.
    Seconds(3.0);
    EXPECT_FALSE(State()["hint"]["button"]) << "no second button in this attempt";
}

TEST_F(UIGamePlayTest, WithinTheCooldownTheHintCostsAVideo) {
    // Restarts the cooldown, so no free hint is due and the button has to offer the video.
    player.hintEvent.Reset();
    SetAds("reward");
    LoadWithAds();
    OpenAndPlay(101);
    Seconds(2.2);
    EXPECT_TRUE(State()["hint"]["video"]);
    EXPECT_FALSE(State()["hint"]["free"]);
    game->OnHintClick();
    EXPECT_FALSE(State()["hint"]["board"]) << "given only when the video has paid";
    // Gives the video time to finish; the board opens from its reward and not from the click.
    Seconds(1.5);
    EXPECT_TRUE(State()["hint"]["board"]);
}

TEST_F(UIGamePlayTest, AVideoClosedEarlyGivesNoHintAndShowsToast2002) {
    player.hintEvent.Reset();
    SetAds("close");
    LoadWithAds();
    OpenAndPlay(101);
    Seconds(2.2);
    game->OnHintClick();
    Seconds(1.5);
    EXPECT_FALSE(State()["hint"]["board"]);
    ASSERT_FALSE(Toasts().empty());
    // The expected message comes from the text table, so a change of wording does not break the
    // test.
    EXPECT_EQ(Toasts().back()["message"], Text(2002));
}

TEST_F(UIGamePlayTest, HintBoardDotFollowsThePicture) {
    OpenAndPlay(101);
    game->OnHintClick();
    // A yaw of 90 is half of the 180 that would put the dot at its limit, and a pitch of 0 leaves
    // it centred vertically.
    game->model()->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // The board reads the picture's angles during a frame, so the dot does not move before one has
    // run.
    Frame();
    const auto* dot = game->hintBoard.get()->dot.get();
    EXPECT_NEAR(dot->anchoredPosition.x, 70.0f, 1e-3f);   // half of the 140 from centre to limit
    EXPECT_NEAR(dot->anchoredPosition.y, 0.0f, 1e-3f);
}

TEST_F(UIGamePlayTest, ASolvingDragEntersCompleteAndBooksTheResultAtOnce) {
    OpenAndPlay(101);
    Seconds(5.0);
    // Taken after the five seconds of play and right before the solution, so the differences below
    // come from the result alone.
    const int64_t coinsBefore = player.userInfo.coin();
    const int savesBefore = saves;
    SolveNow();
    EXPECT_EQ(game->state(), UIGame::State::Complete);
    // Five seconds are well inside the time for three stars, so the full offer of 40 is paid.
    EXPECT_EQ(game->getCoin(), 40);
    EXPECT_EQ(player.userInfo.coin(), coinsBefore + 40);
    EXPECT_EQ(player.playStage.GetStar(101), 3);
    EXPECT_EQ(player.playStage.GetStage(101)->playTime(), 5);
    // Coins, stars and time go out in a single save.
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_FALSE(game->arcBall()->enabled());
}

// The timer on the result reads the time the solution booked, also when it is solved on the very
// frame that completes a second.
TEST_F(UIGamePlayTest, TheResultShowsTheTimeThatWasBooked) {
    const double lengths[] = {5.0, 5.5, 59.0, 60.0 + 1.0 / 60.0};
    for (double seconds : lengths) {
        player = User();
        player.tutorial.SetState(Tutorial::State::End);
        OpenAndPlay(101);
        Seconds(seconds);
        SolveNow();
        const int booked = player.playStage.GetStage(101)->playTime();
        EXPECT_EQ(State()["timeText"], UIGame::TimeText(static_cast<float>(booked))) << seconds << " s";
        game->OnCloseClick();
        Seconds(1.0);
    }
}

TEST_F(UIGamePlayTest, ABodyThatCoastsIntoPlaceWaitsForTheNextTouch) {
    OpenAndPlay(101);
    Seconds(1.0);   // the entry's half turn has ended
    engine::Object* model = game->model();
    // Press and release fall in separate frames at the same point, so the touch is complete but
    // drags the body nowhere.
    Frame([](engine::Input& in) {
        in.PointerMove({540.0f, 700.0f});
        in.PointerDown({540.0f, 700.0f});
    });
    Frame([](engine::Input& in) { in.PointerUp({540.0f, 700.0f}); });
    // The finger has lifted; the body now rests at the right angle.
    model->transform().SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
    // Without this, speed left over from the entry could carry the body out of the right angle
    // during the wait.
    game->arcBall()->velocity = {0.0f, 0.0f};
    Frames(30);
    // The angles have been right for 30 frames, yet without a touch the completion test must not
    // pass.
    EXPECT_EQ(game->state(), UIGame::State::Play);
    Frame([](engine::Input& in) { in.PointerDown({540.0f, 700.0f}); });
    Frame();   // the press sets the dragging flag; the test reads it in the frame after
    EXPECT_EQ(game->state(), UIGame::State::Complete);
}

TEST_F(UIGamePlayTest, LeavingDuringPlayBooksNothing) {
    OpenAndPlay(101);
    Seconds(4.0);
    const int64_t coins = player.userInfo.coin();
    game->OnCloseClick();
    EXPECT_EQ(lobbyReturns, 1);
    // The stage's record exists since the start, so the checks are for zero stars and zero coins
    // in it and not for a missing record.
    EXPECT_EQ(player.playStage.GetStar(101), 0);
    EXPECT_EQ(player.playStage.GetStage(101)->paidCoin(), 0);
    EXPECT_EQ(player.userInfo.coin(), coins);
    EXPECT_EQ(game->soundsPlayed().back(), "se_exit");
    // The lobby is told at once, but the screen's object stays active until its fade has ended.
    Seconds(1.0);
    EXPECT_FALSE(game->gameObject().activeSelf()) << "the screen fades out and hides";
}

TEST_F(UIGamePlayTest, CloseDuringTheFadeInOnlyPlaysTheExitSound) {
    Open(101);
    // At 0.3 s the fade has not reached the start of play, so there is no attempt to leave yet.
    Seconds(0.3);
    game->OnCloseClick();
    EXPECT_EQ(lobbyReturns, 0);
    // Compares the whole list, so another sound played since the start would fail the test too.
    EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{"se_exit"});
}

}  // namespace
