/*
 * Follows single tweens through their life: how start and end values are chosen, which step ends
 * them, and what delays, easing, loops, pausing, killing, completing and a vanished owner do to
 * them; the last tests turn to Punch. Times are mostly counted in 1/60 s steps, so a 0.5 s tween
 * must still be active after 29 steps and ended after 30. Values in mid-flight are compared with a
 * tolerance, but end values exactly, because a tween has to land on its end without rounding
 * error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/tween/TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;

namespace {

class TweenTest : public TweenFixture {};

struct EndCase {
    float duration;
    int steps;  // duration in 1/60 s steps
    float start;
    float end;
    Ease ease;
};

TEST_F(TweenTest, CompletesOnTheStepThatReachesItsDurationAtExactlyTheEndValue) {
    // Ends such as 0.3 and 1.05 have no exact binary form, so start + (end - start) may round to a
    // neighbour of the end; the tween must give the end itself.
    const EndCase cases[] = {
        {0.5f, 30, 0.0f, 1.0f, Ease::Linear},  {0.1f, 6, 0.1f, 0.3f, Ease::OutQuad},
        {0.6f, 36, -2.0f, 5.0f, Ease::OutBack}, {1.1f, 66, 1.0f, 1.05f, Ease::InQuint},
        {0.15f, 9, 3.7f, -1.3f, Ease::InOutQuart}, {1.5f, 90, 0.0f, 1.0f, Ease::OutElastic},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.duration);
        value = c.start;
        Tween t = FloatTo(c.end, c.duration).SetEase(c.ease);
        Steps(c.steps - 1);
        EXPECT_TRUE(t.IsActive());
        EXPECT_NE(value, c.end);
        Steps(1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(value, c.end);
        Steps(5);
        EXPECT_EQ(value, c.end);
    }
}

TEST_F(TweenTest, EndsOnItsLastWholeStepAtEveryFrameRate) {
    // 1/50 s and 1/25 s as floats are a little short of the real step: adding them up must not
    // push the end of a tween (or of its delay) to one step later.
    const int rates[] = {25, 30, 50, 60, 120};
    const float durations[] = {0.5f, 1.0f, 2.0f};
    for (int rate : rates) {
        for (float duration : durations) {
            for (float delay : {0.0f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << rate << " fps, " << duration << " s after " << delay << " s");
                value = 0.0f;
                Tween t = FloatTo(1.0f, duration).SetDelay(delay);
                const float step = 1.0f / static_cast<float>(rate);
                // A half step rounds up: 0.5 s at 25 steps a second is 12.5, so the tween ends on
                // step 13, since 12 steps make only 0.48 s.
                const int steps = static_cast<int>(std::lround((duration + delay) * static_cast<float>(rate)));
                Steps(steps - 1, step, step);
                EXPECT_TRUE(t.IsActive());
                Steps(1, step, step);
                EXPECT_FALSE(t.IsActive());
                EXPECT_EQ(value, 1.0f);
            }
        }
    }
}

TEST_F(TweenTest, FollowsItsCurveAndDefaultsToOutQuad) {
    Tween linear = FloatTo(1.0f, 0.5f).SetEase(Ease::Linear);
    float other = 0.0f;
    FloatTo(other, 1.0f, 1.0f);  // default ease
    Steps(15);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_NEAR(other, 0.4375f, 1e-5f);  // OutQuad(0.25)
}

TEST_F(TweenTest, FromSetsTheStartValueAtOnce) {
    value = 2.0f;
    FloatTo(0.0f, 1.0f).SetEase(Ease::Linear).From(5.0f);
    EXPECT_EQ(value, 5.0f);  // before any step
    Steps(30);
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    Steps(30);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, FromWithoutValueRunsFromTheEndBackToTheCurrentValue) {
    value = 2.0f;
    // Without an argument the ends swap: the value jumps to 10 and runs back to the 2 it had,
    // passing 6 half way.
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_EQ(value, 10.0f);
    Steps(30);
    EXPECT_NEAR(value, 6.0f, 1e-5f);
    Steps(30);
    EXPECT_EQ(value, 2.0f);
}

TEST_F(TweenTest, FromOfTheWrongKindIsAnErrorAndChangesNothing) {
    value = 2.0f;
    // A vec3 cannot start a float tween. The call is dropped with a logged error, while the tween
    // stays active and the value is not touched.
    Tween t = FloatTo(10.0f, 1.0f).From(glm::vec3(1.0f));
    EXPECT_EQ(value, 2.0f);
    EXPECT_FALSE(engine::Log::ErrorLines().empty());
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenTheDelayEnds) {
    Tween t = FloatTo(1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Steps(20);
    EXPECT_EQ(value, 0.0f);
    value = 0.5f;  // changed during the delay: the tween starts from here
    Steps(9);
    EXPECT_EQ(value, 0.5f);
    Steps(1);  // the delay ends on its 30th step and the tween writes its start
    EXPECT_EQ(value, 0.5f);
    // The run counts from step 30, so 15 steps on it is half way from 0.5 to 1, and it ends on
    // step 60.
    Steps(15);
    EXPECT_NEAR(value, 0.75f, 1e-5f);
    Steps(14);
    EXPECT_TRUE(t.IsActive());
    Steps(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensAndTheirDelaysButNotUnscaledOnes) {
    float scaled = 0.0f;
    float scaledDelayed = 0.0f;
    float unscaled = 0.0f;
    float unscaledDelayed = 0.0f;
    FloatTo(scaled, 1.0f, 0.5f);
    FloatTo(scaledDelayed, 1.0f, 0.5f).SetDelay(0.25f);
    Tween u = FloatTo(unscaled, 1.0f, 0.5f).SetUpdate(true);
    Tween ud = FloatTo(unscaledDelayed, 1.0f, 0.25f).SetDelay(0.25f).SetUpdate(true);
    // The first delta drives ordinary tweens and the second those with SetUpdate(true), and a
    // tween's delay uses the same clock as its run. unscaledDelayed needs 15 + 15 of the 100
    // steps.
    Steps(100, 0.0f, kStep);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(scaledDelayed, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(unscaledDelayed, 1.0f);
    EXPECT_FALSE(u.IsActive());
    EXPECT_FALSE(ud.IsActive());
    Steps(30);  // time runs again
    EXPECT_EQ(scaled, 1.0f);
}

// Samples must be in rising step order and stop before lastStep, as the test steps by the
// difference between them.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    Ease ease;
    std::vector<std::pair<int, float>> samples;  // (step, value) of a 1 s tween from 0 to 1
    int lastStep;
    float endValue;
};

TEST_F(TweenTest, LoopsRunTheirPassesAndEndOnTheRightValue) {
    // A pass is 60 steps. Step 75 is a quarter into the second pass: 0.75 on the way back for a
    // linear yoyo, 0.25 for restart, and 1.25 for incremental, which builds each pass on the one
    // before. An even number of yoyo passes ends at the start, an odd one at the end.
    const LoopCase cases[] = {
        {"yoyo x2", 2, LoopType::Yoyo, Ease::Linear,
         {{15, 0.25f}, {30, 0.5f}, {45, 0.75f}, {60, 1.0f}, {75, 0.75f}, {90, 0.5f}, {105, 0.25f}}, 120, 0.0f},
        {"yoyo x3", 3, LoopType::Yoyo, Ease::Linear,
         {{45, 0.75f}, {90, 0.5f}, {105, 0.25f}, {120, 0.0f}, {135, 0.25f}, {150, 0.5f}, {165, 0.75f}}, 180, 1.0f},
        // The way back plays the curve in reverse: a quarter into it the value is OutQuad(0.75).
        {"yoyo eased", 2, LoopType::Yoyo, Ease::OutQuad, {{15, 0.4375f}, {75, 0.9375f}, {105, 0.4375f}}, 120, 0.0f},
        {"restart x2", 2, LoopType::Restart, Ease::Linear, {{15, 0.25f}, {45, 0.75f}, {75, 0.25f}, {105, 0.75f}}, 120, 1.0f},
        {"incremental x3", 3, LoopType::Incremental, Ease::Linear, {{30, 0.5f}, {75, 1.25f}, {150, 2.5f}}, 180, 3.0f},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0.0f;
        Tween t = FloatTo(1.0f, 1.0f).SetEase(c.ease).SetLoops(c.loops, c.type);
        int step = 0;
        for (const auto& [at, expected] : c.samples) {
            Steps(at - step);
            step = at;
            EXPECT_NEAR(value, expected, 1e-4f) << "step " << at;
        }
        // Goes to one step before the end, for yoyo x2 120 - 1 - 105 = 14 steps, so that the next
        // step alone must finish it.
        Steps(c.lastStep - 1 - step);
        EXPECT_TRUE(t.IsActive());
        Steps(1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(value, c.endValue);
    }
}

TEST_F(TweenTest, ForeverLoopsKeepRunningUntilCompleted) {
    int completed = 0;
    Tween t = FloatTo(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Steps(600);  // twenty passes
    EXPECT_TRUE(t.IsActive());
    Steps(15);   // a pass forwards, half way
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    // A pass is 30 steps, so step 645 lies in the 22nd, a backward one. The value is 0.5 in either
    // direction; the 0 that Complete gives below tells them apart.
    Steps(30);   // half way back
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_EQ(completed, 0);
    // Completing a tween that loops for ever ends the pass it is in: this one was going back.
    t.Complete();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbacksRunOnEveryWriteAndCompletionExactlyOnce) {
    int updates = 0;
    int completed = 0;
    std::vector<float> seenAtComplete;
    Tween t = FloatTo(1.0f, 0.5f).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completed;
        seenAtComplete.push_back(value);
    });
    // Ten steps more than the tween lasts. Only its own 30 count as updates, the last one
    // included, and the calls on the ended handle below add no completion.
    Steps(40);
    t.Complete();
    t.Kill(true);
    Steps(5);
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(completed, 1);
    // The end value is written before OnComplete runs, so the callback sees 1.
    EXPECT_EQ(seenAtComplete, std::vector<float>{1.0f});
}

TEST_F(TweenTest, KillStopsWhereItIsUnlessAskedToComplete) {
    int completed = 0;
    Tween plain = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    float other = 0.0f;
    Tween completing = FloatTo(other, 4.0f, 1.0f).OnComplete([&] { ++completed; });
    Steps(30);
    plain.Kill();
    completing.Kill(true);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_EQ(other, 4.0f);
    EXPECT_EQ(completed, 1);
    Steps(60);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingBeforeTheDelayEndsJumpsToTheEnd) {
    value = 3.0f;
    Tween t = FloatTo(1.0f, 1.0f).SetDelay(2.0f);
    Steps(10);
    // Only 10 of the 120 delay steps have passed; completing skips the rest of the delay and the
    // whole run.
    t.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, HandlesOfEndedTweensAreInactiveAndDoNothing) {
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(empty.IsPlaying());
    empty.SetEase(Ease::Linear).SetDelay(1.0f).From(3.0f).Kill(true);  // harmless

    int completed = 0;
    Tween t = FloatTo(1.0f, 0.1f).OnComplete([&] { ++completed; });
    Steps(6);
    ASSERT_FALSE(t.IsActive());
    // A value that the tween would not write, and a callback that adds 10, make any effect of the
    // dead handle visible.
    value = 7.0f;
    t.From(0.0f).SetLoops(3).OnComplete([&] { completed += 10; });
    t.Complete();
    Steps(10);
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTest, PauseHoldsTheClockUntilPlay) {
    Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    Steps(15);
    t.Pause();
    // These 100 steps do not count: 15 before the pause and 45 after it make up the 60 of the
    // tween.
    Steps(100);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    Steps(45);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ExpiredOwnerRemovesTheTweenWithoutCallbacks) {
    struct Case {
        const char* name;
        float delay;
        int stepsBefore;
    };
    const Case cases[] = {{"while running", 0.0f, 10}, {"during its delay", 1.0f, 10}, {"before its first step", 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0.0f;
        auto owner = std::make_shared<int>(0);
        int calls = 0;
        // SetOwner must not keep the owner alive, or the reset below, which drops the test's own
        // pointer, would not expire it. OnComplete adds 100 so that a stray completion stands out
        // from updates.
        Tween t = FloatTo(1.0f, 1.0f).SetDelay(c.delay).SetOwner(owner).OnUpdate([&] { ++calls; }).OnComplete([&] {
            calls += 100;
        });
        Steps(c.stepsBefore);
        const float before = value;
        const int callsBefore = calls;
        owner.reset();
        // Inactive as soon as the owner is gone, without waiting for an update; completing or
        // killing it then neither writes nor calls back.
        EXPECT_FALSE(t.IsActive());
        t.Complete();
        t.Kill(true);
        Steps(100);
        EXPECT_EQ(value, before);
        EXPECT_EQ(calls, callsBefore);
        EXPECT_EQ(manager.ActiveCount(), 0);
    }
}

TEST_F(TweenTest, OwnerDestroyedByItsOwnUpdateCallbackGetsNoCompletion) {
    auto owner = std::make_shared<int>(0);
    int completed = 0;
    // The owner goes during the first step, after the value was written, so the tween stops there,
    // near OutQuad(1/6) = 0.31, rather than running on to 1.
    FloatTo(1.0f, 0.1f).SetOwner(owner).OnUpdate([&] { owner.reset(); }).OnComplete([&] { ++completed; });
    Steps(10);
    EXPECT_EQ(completed, 0);
    EXPECT_NE(value, 1.0f);
}

struct PunchCase {
    const char* name;
    glm::vec3 punch;
    float duration;
    int vibrato;
    float elasticity;
    int loops;
};

TEST_F(TweenTest, PunchShakesAboutTheStartAndReturnsExactlyToIt) {
    const PunchCase cases[] = {
        {"coin jolt, 4 times", {0, 5, 0}, 0.15f, 10, 1.0f, 4},
        {"button", {0.2f, 0.2f, 0.2f}, 0.5f, 10, 1.0f, 1},
        {"soft", {1, 0, 0}, 1.0f, 6, 0.5f, 1},
        {"short", {0, 0, 2}, 0.05f, 10, 1.0f, 1},
    };
    for (const PunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 start(1.5f, -2.25f, 3.1f);
        glm::vec3 p = start;
        float largest = 0.0f;
        Tween t = manager.Punch([&] { return p; }, [&](const glm::vec3& v) { p = v; }, c.punch, c.duration, c.vibrato,
                                c.elasticity)
                      .SetLoops(c.loops);
        // Rounded for one pass, then multiplied: the coin jolt is 9 steps times 4 loops, 36 in
        // all.
        const int steps = static_cast<int>(std::lround(c.duration * 60.0f)) * c.loops;
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            const glm::vec3 offset = p - start;
            largest = std::max(largest, glm::length(offset));
            // It shakes along the punch only.
            EXPECT_NEAR(glm::length(glm::cross(offset, c.punch)), 0.0f, 1e-4f);
        }
        EXPECT_GT(largest, 0.0f);
        EXPECT_LE(largest, glm::length(c.punch) + 1e-4f);
        EXPECT_FALSE(t.IsActive());
        // Exact even after four loops, so no rounding error may build up from pass to pass.
        EXPECT_EQ(p, start);
    }
}

TEST_F(TweenTest, PunchLegsAlternateWithLinearlyFallingStrength) {
    // 1 s at vibrato 6: six legs of ten steps, strengths 1, 0.8, 0.6, 0.4, 0.2 and back to the start;
    // the legs going below the start are scaled by the elasticity 0.5.
    glm::vec3 p(0.0f);
    manager.Punch([&] { return p; }, [&](const glm::vec3& v) { p = v; }, {1, 0, 0}, 1.0f, 6, 0.5f);
    const float legEnds[] = {1.0f, -0.4f, 0.6f, -0.2f, 0.2f, 0.0f};
    for (float expected : legEnds) {
        // Each leg is 60 / 6 = 10 steps. The second has strength 0.8, halved by the elasticity,
        // which gives -0.4; the fourth, at 0.4, gives -0.2 likewise.
        Steps(10);
        EXPECT_NEAR(p.x, expected, 1e-4f);
    }
}

}  // namespace
