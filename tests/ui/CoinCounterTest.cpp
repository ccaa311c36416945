#include <gtest/gtest.h>

#include "app/support/TestGame.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/ParticleMoveTarget2.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewManager.h"
#include "src/ui/UtilString.h"
#include "src/user/User.h"

namespace {

// The sign must not count as a digit, or -999 would get a comma. INT64_MIN has no positive
// counterpart in int64_t, so code that simply negates the value before grouping it would overflow.
TEST(UtilString, GetCommaGroupsByThreeWhateverTheSign) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},           {7, "7"},           {999, "999"},        {1000, "1,000"},       {-1000, "-1,000"},
        {-999, "-999"},     {1234567, "1,234,567"}, {-1234567, "-1,234,567"}, {100000, "100,000"},
        {INT64_MAX, "9,223,372,036,854,775,807"}, {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(UtilString::GetComma(value), text) << value;
    // The smallest int is written as a subtraction because 2147483648 by itself does not fit an
    // int.
    EXPECT_EQ(UtilString::GetComma(int(-2147483647 - 1)), "-2,147,483,648");
}

// Commas are ignored wherever they stand, as are spaces around the number, and one sign is
// allowed. Text after the digits spoils the whole number, so "12a" gives 0 and not 12, and a
// number too large for int64_t gives 0 instead of the nearest limit. A result of 0 therefore does
// not tell a real zero from unreadable text.
TEST(UtilString, GetNumReadsGroupedNumbersAndGivesZeroOtherwise) {
    const std::pair<const char*, int64_t> cases[] = {
        {"1,234", 1234}, {"1234", 1234}, {"-1,000", -1000}, {"abc", 0},  {"", 0},  {"12a", 0},
        {",,5,", 5},     {" 42 ", 42},   {"+7", 7},         {"+-7", 0}, {"99999999999999999999", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(UtilString::GetNum(text), value) << text;
}

class CoinCounterTest : public EngineFixture {
protected:
    TestGame game;
    // Refers into game, so game must stay declared above it: members are set up in the order they
    // are declared.
    User& user = game.app.user();
    UITopCoin* counter = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* amountRect = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        // The tween manager is shared between tests. A tween left from an earlier one would upset
        // the check that none is active.
        engine::TweenManager::Main().KillAll();
        engine::Object* root = engine::Object::Create("TopCoin");
        root->AddComponent<engine::RectTransform>();
        group = root->AddComponent<engine::CanvasGroup>();
        group->alpha = 0.0f;
        engine::Object* amount = engine::Object::Create("Amount", root);
        amountRect = amount->AddComponent<engine::RectTransform>();
        // The x of 40 lets a test tell a jump that returns to the amount's own place from one that
        // returns to the origin.
        amountRect->anchoredPosition = {40.0f, 0.0f};
        engine::Object* icon = engine::Object::Create("Icon", root);
        icon->AddComponent<engine::RectTransform>();
        counter = root->AddComponent<UITopCoin>();
        // The references a layout would fill in are set by hand here, before Init, which writes
        // the amount into the text.
        counter->coinAmount = amount->AddComponent<engine::Text>();
        counter->coinIcon = icon->AddComponent<engine::Image>();
        counter->canvasGroup = group;
        counter->SetContext(&game.context);
        // The stored and the shown amount start equal, so RefreshCoin finds nothing to do until a
        // test changes the stored one.
        user.userInfo.SetCoin(1000);
        counter->Init(1000);
    }
    void TearDown() override {
        // Tweens are stopped before the base class tears the engine down, so none of this test's
        // tweens is still running by then.
        engine::TweenManager::Main().KillAll();
        EngineFixture::TearDown();
    }
    std::string Shown() const { return counter->coinAmount->text(); }
    void SetCoins(int64_t c) { user.userInfo.SetCoin(c); }
};

TEST_F(CoinCounterTest, InitShowsTheAmountWithSeparators) {
    EXPECT_EQ(Shown(), "1,000");
    EXPECT_EQ(counter->state(), UITopCoin::State::Normal);
}

TEST_F(CoinCounterTest, RefreshWithoutAChangeDoesNothing) {
    counter->RefreshCoin(0.0f);
    EXPECT_EQ(counter->state(), UITopCoin::State::Normal);
    Seconds(1.0);
    EXPECT_EQ(Shown(), "1,000");
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(engine::TweenManager::Main().ActiveCount(), 0);
}

TEST_F(CoinCounterTest, ARiseCountsUpWithAJumpThenRests) {
    SetCoins(1234567);
    counter->RefreshCoin(0.1f);
    EXPECT_EQ(counter->state(), UITopCoin::State::CoinUp);
    // The clock of this test: the delay ends at 0.1 s and the fade at 0.4 s, the count is under
    // way at 0.7 s and done by 1.1 s, and the counter is back to Normal by 2.8 s.
    Seconds(0.1 + 0.3);   // the delay, then the fade in
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    Seconds(0.3);         // half-way through the count: somewhere between
    // Reads the number back from the displayed text. Both bounds are strict, so a text that jumps
    // straight from the old to the new amount fails.
    const int64_t mid = UtilString::GetNum(Shown());
    EXPECT_GT(mid, 1000);
    EXPECT_LT(mid, 1234567);
    EXPECT_NE(amountRect->anchoredPosition.y, 0.0f) << "the amount jumps while it counts";
    Seconds(0.4);
    EXPECT_EQ(Shown(), "1,234,567");
    EXPECT_EQ(amountRect->anchoredPosition, glm::vec2(40.0f, 0.0f)) << "the jump returns to its place";
    Seconds(1.7);
    EXPECT_EQ(counter->state(), UITopCoin::State::Normal);
    // Falling from 1 to 0 at 2 per second takes 0.5 s; the rest is margin.
    Seconds(0.6);         // back to the resting alpha at 2 per second
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(CoinCounterTest, ARefreshDuringACountIsCountedOnceTheCountHasEnded) {
    // A second rise during a count-up, and a second fall during a count-down, only change the
    // stored amounts while the count runs; the counter then counts on to the latest amount.
    struct Case {
        const char* name;
        int64_t first, second;
        const char* during;   // shown while the first count holds
    };
    const Case cases[] = {{"rise, rise", 2000, 3000, "2,000"}, {"fall, fall", 400, 300, "400"}};
    for (const Case& c : cases) {
        // Starts each case from a shown amount of 1000, in step with the coins put back at the end
        // of the loop.
        counter->Init(1000);
        SetCoins(c.first);
        counter->RefreshCoin(0.0f);
        // The 0.3 s fade is over by now, so the second change arrives during the first count and
        // not before it.
        Seconds(0.5);
        SetCoins(c.second);
        counter->RefreshCoin(0.0f);
        // coin() already gives the newest amount, while oldCoin() still gives the one the running
        // count leads to. The difference between them is what the counter has left to count.
        EXPECT_EQ(counter->coin(), c.second) << c.name;
        EXPECT_EQ(counter->oldCoin(), c.first) << c.name;
        Seconds(0.4);
        EXPECT_EQ(Shown(), c.during) << c.name << ": the running count ends where it was going";
        Seconds(3.5);
        EXPECT_EQ(Shown(), UtilString::GetComma(c.second)) << c.name << ": then it counts on";
        Seconds(2.0);
        EXPECT_EQ(counter->state(), UITopCoin::State::Normal) << c.name;
        EXPECT_EQ(counter->shownCoin(), c.second) << c.name;
        // Goes back to 1000 and waits long enough for that count to finish, so the next case does
        // not begin in the middle of one.
        SetCoins(1000);
        counter->RefreshCoin(0.0f);
        Seconds(4.0);
    }
}

TEST_F(CoinCounterTest, ACountLandsExactlyOnAmountsAFloatCannotHold) {
    // Floats of this size are 8 apart, and the nearest one to 123456789 is 123456792. A count that
    // ends on an interpolated float would show that number instead.
    SetCoins(123456789);
    counter->RefreshCoin(0.0f);
    Seconds(1.0);
    EXPECT_EQ(Shown(), "123,456,789");
    Seconds(3.0);
    EXPECT_EQ(counter->state(), UITopCoin::State::Normal);
}

TEST_F(CoinCounterTest, ARaiseBeforeTheCountStartsCountsToTheNewAmount) {
    SetCoins(2000);
    counter->RefreshCoin(0.2f);
    // The first refresh is still in its 0.2 s delay, so the raise to 5000 comes before any
    // counting towards 2000.
    Seconds(0.1);
    SetCoins(5000);
    counter->RefreshCoin(0.0f);
    Seconds(1.5);
    EXPECT_EQ(Shown(), "5,000");
}

TEST_F(CoinCounterTest, AFallReplacesTheAmountAfterTheFade) {
    SetCoins(400);
    counter->RefreshCoin(0.0f);
    EXPECT_EQ(counter->state(), UITopCoin::State::CoinDown);
    // The fade lasts 0.3 s. At 0.2 s the old amount must still stand, and at 0.35 s the new one
    // must have replaced it.
    Seconds(0.2);
    EXPECT_EQ(Shown(), "1,000");
    Seconds(0.15);
    EXPECT_EQ(Shown(), "400");
    Seconds(1.0);
    EXPECT_EQ(counter->state(), UITopCoin::State::Normal);
}

TEST_F(CoinCounterTest, AFallDuringACountUpRestartsAsACountDown) {
    SetCoins(2000);
    counter->RefreshCoin(0.0f);
    // The fade ended at 0.3 s, so the count towards 2000 has begun. A fall does not wait for it as
    // a second rise would: the state changes within the same call.
    Seconds(0.4);
    SetCoins(10);
    counter->RefreshCoin(0.0f);
    EXPECT_EQ(counter->state(), UITopCoin::State::CoinDown);
    Seconds(0.4);
    EXPECT_EQ(Shown(), "10");
    // Waits beyond the time at which the first count would have ended, so a late write by it would
    // show.
    Seconds(2.0);
    EXPECT_EQ(Shown(), "10") << "the stopped count-up writes nothing more";
}

TEST_F(CoinCounterTest, NormalStateFollowsTheGlobalAlphaAtTwoPerSecond) {
    counter->SetLerp(1.0f);
    Seconds(0.25);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    // 0.55 s at 2 per second would make 1.1, so this also checks that the alpha stops at its
    // target.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(CoinCounterTest, TouchOutsideTheLobbyOrWhileFadingDoesNothing) {
    UIViewManager* views = engine::Object::Create("Views")->AddComponent<UIViewManager>();
    counter->SetLerp(0.5f);
    counter->OnClick();   // no lobby in front, alpha below 1
    EXPECT_EQ(views->GetCount(), 0);
}

// Sets up a particle system that emits nothing by itself: a rate of zero, no looping and no start
// speed. The coins in a test are therefore the ones Place puts there, and a change in their
// velocity comes from Steer.
class CoinFlightTest : public EngineFixture {
protected:
    engine::ParticleSystem* ps = nullptr;
    ParticleMoveTarget2* flight = nullptr;
    int arrivals = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Object* o = engine::Object::Create("CoinFlight");
        ps = o->AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0.0f;
        ps->looping = false;
        ps->duration = 5.0f;
        ps->startSpeed = 0.0f;
        flight = o->AddComponent<ParticleMoveTarget2>();
        flight->OnCollisionEnter.AddListener([this] { ++arrivals; });
    }
    // Live particles at positions relative to the effect, all old enough to home in.
    void Place(const std::vector<glm::vec3>& positions, float age = 1.0f) {
        std::vector<engine::ParticleSystem::Particle> ps_;
        for (const auto& p : positions) {
            engine::ParticleSystem::Particle q;
            q.position = p;
            q.startLifetime = 5.0f;
            // Age is expressed through the lifetime that is left: an age of 1 leaves 4 of the 5
            // seconds.
            q.remainingLifetime = 5.0f - age;
            ps_.push_back(q);
        }
        ps->SetParticles(ps_, static_cast<int>(ps_.size()));
    }
    std::vector<engine::ParticleSystem::Particle> Live() {
        std::vector<engine::ParticleSystem::Particle> out;
        // GetParticles fills the list and returns how many are live. It runs before resize, which
        // then cuts the list to that number.
        out.resize(static_cast<size_t>(ps->GetParticles(out)));
        return out;
    }
};

TEST_F(CoinFlightTest, StartEffectSetsTheLimitThePlaceAndTheTarget) {
    flight->StartEffect(20, 15, {10, 20, 0}, {300, 400, 0});
    EXPECT_EQ(ps->maxParticles, 20);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(flight->transform().position(), glm::vec3(10, 20, 0));
    EXPECT_EQ(flight->destination(), glm::vec3(300, 400, 0));
    EXPECT_FALSE(flight->collisionStarted());
}

TEST_F(CoinFlightTest, TheArrivalEventFiresOncePerFlight) {
    flight->StartEffect(20, 15, {0, 0, 0}, {100, 0, 0});
    // All three coins lie within about 0.2 of the target and arrive in the same step, yet the
    // event may fire just once.
    Place({{99.8f, 0, 0}, {100.1f, 0, 0}, {99.9f, 0.1f, 0}});
    flight->Steer(1.0f / 60.0f);
    EXPECT_EQ(arrivals, 1);
    for (const auto& p : Live()) EXPECT_LE(p.remainingLifetime, 0.0f) << "an arrived coin disappears at once";
    Place({{99.9f, 0, 0}});
    flight->Steer(1.0f / 60.0f);
    EXPECT_EQ(arrivals, 1) << "later arrivals of the same flight are silent";
    // Starting a flight arms the event again; without this call a further arrival stays silent, as
    // the step above shows.
    flight->StartEffect(20, 15, {0, 0, 0}, {100, 0, 0});
    Place({{99.9f, 0, 0}});
    flight->Steer(1.0f / 60.0f);
    EXPECT_EQ(arrivals, 2) << "a new flight fires again";
}

TEST_F(CoinFlightTest, YoungCoinsFlyFreeAndOldOnesSteerTowardsTheTarget) {
    flight->StartEffect(20, 15, {0, 0, 0}, {100, 0, 0});
    // The two ages lie on either side of homingDelay: at 0.1 s the coin is left alone, at 0.3 s it
    // is steered.
    Place({{0, 0, 0}}, 0.1f);
    flight->Steer(0.5f);
    EXPECT_EQ(Live()[0].velocity, glm::vec3(0.0f)) << "younger than homingDelay";
    Place({{0, 0, 0}}, 0.3f);
    flight->Steer(0.5f);
    // Steering adds 10 units per second of speed for each second, so a step of 0.5 s gives 5
    // towards the target.
    EXPECT_NEAR(Live()[0].velocity.x, 10.0f * 0.5f, 1e-4f);
    EXPECT_EQ(arrivals, 0);
}

TEST_F(CoinFlightTest, AGlidingCoinMovesAtMost20UnitsPerSecond) {
    flight->pixelsPerUnit = 10.0f;   // the UI's pixels: 3 px glide radius, 200 px/s
    flight->StartEffect(20, 15, {0, 0, 0}, {100, 0, 0});
    // The coin is 2.5 px from the target, inside the 3 px glide radius. At 200 px/s a step of 0.01
    // s covers 2 px, from 97.5 to 99.5, and the remaining 0.5 px is still too far to count as an
    // arrival.
    Place({{97.5f, 0, 0}});
    flight->Steer(0.01f);
    EXPECT_NEAR(Live()[0].position.x, 99.5f, 1e-4f);
    EXPECT_EQ(arrivals, 0);
}

TEST_F(CoinFlightTest, TheEffectSwitchesItselfOffWhenTheSystemHasStopped) {
    flight->StartEffect(20, 15, {0, 0, 0}, {100, 0, 0});
    ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    // Steer is where the stopped system is noticed, so the object stays active until the next
    // step.
    flight->Steer(1.0f / 60.0f);
    EXPECT_FALSE(flight->gameObject().activeSelf());
}

}  // namespace
