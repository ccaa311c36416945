/*
 * Checks how tweens that share one manager affect each other: kills by target, takeover of a
 * running tween, callbacks that start, kill or complete tweens in the middle of an update, and
 * nested updates. Tests start tweens on floats, move time on with Steps and compare the floats,
 * handles and completion counts. Google Test builds a new fixture for each test, so no tween
 * carries over, but the cases looped over inside one test share the manager and must leave nothing
 * running.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenFixture.h"

using engine::Ease;
using engine::Tween;

namespace {

class TweenManagerTest : public TweenFixture {
protected:
    // Only the addresses of these two serve, as the identities of two tweened objects; their
    // values are never read.
    int targetA = 0;
    int targetB = 0;
};

TEST_F(TweenManagerTest, KillByTargetStopsOnlyThatTargetsTweens) {
    struct Case {
        const char* name;
        bool complete;
    };
    for (const Case c : {Case{"stop", false}, Case{"complete", true}}) {
        SCOPED_TRACE(c.name);
        float aMove = 0.0f, aScale = 0.0f, bMove = 0.0f;
        int completed = 0;
        FloatTo(aMove, 1.0f, 1.0f).SetTarget(&targetA, 1).OnComplete([&] { ++completed; });
        // Still in its 5 s delay when the kill comes at half a second, so it shows that a kill
        // also counts waiting tweens, and that completing one writes its end value 2 although it
        // never ran.
        FloatTo(aScale, 2.0f, 1.0f).SetTarget(&targetA, 2).SetDelay(5.0f).OnComplete([&] { ++completed; });
        Tween b = FloatTo(bMove, 3.0f, 1.0f).SetTarget(&targetB, 1);
        Steps(30);
        const float aMoveAtKill = aMove;
        EXPECT_EQ(manager.Kill(&targetA, c.complete), 2);
        EXPECT_FALSE(manager.IsTweening(&targetA));
        Steps(30);
        EXPECT_EQ(aMove, c.complete ? 1.0f : aMoveAtKill);
        EXPECT_EQ(aScale, c.complete ? 2.0f : 0.0f);
        EXPECT_EQ(completed, c.complete ? 2 : 0);
        EXPECT_FALSE(b.IsActive());
        EXPECT_EQ(bMove, 3.0f);  // the other target ran to its end
        EXPECT_EQ(manager.Kill(nullptr), 0);
    }
}

TEST_F(TweenManagerTest, NewTweenOnTheSamePropertyReplacesTheRunningOne) {
    float position = 0.0f;
    float scale = 1.0f;
    // A tween is replaced only by one with the same target and the same second argument to
    // SetTarget. The others differ in that number, in the target, or have no target; the last two
    // even write the same float, which alone replaces nothing.
    Tween first = FloatTo(position, 10.0f, 1.0f).SetEase(Ease::Linear).SetTarget(&targetA, 1);
    Tween sideBySide = FloatTo(scale, 2.0f, 1.0f).SetTarget(&targetA, 2);
    Tween otherObject = FloatTo(value, 2.0f, 1.0f).SetTarget(&targetB, 1);
    Tween untargeted = FloatTo(value, 2.0f, 1.0f);
    Steps(30);
    ASSERT_NEAR(position, 5.0f, 1e-4f);
    Tween second = FloatTo(position, 0.0f, 0.5f).SetEase(Ease::Linear).SetTarget(&targetA, 1);
    Steps(1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(sideBySide.IsActive());
    EXPECT_TRUE(otherObject.IsActive());
    EXPECT_TRUE(untargeted.IsActive());
    // The second one took over from where the first had got to.
    EXPECT_NEAR(position, 5.0f - 5.0f / 30.0f, 1e-4f);
    Steps(29);
    EXPECT_EQ(position, 0.0f);
}

TEST_F(TweenManagerTest, DelayedTweenReplacesTheRunningOneOnlyWhenItStarts) {
    float scale = 0.0f;
    Tween grow = FloatTo(scale, 1.0f, 1.0f).SetEase(Ease::Linear).SetTarget(&targetA, 3);
    Tween settle = FloatTo(scale, 0.5f, 1.0f).SetEase(Ease::Linear).SetTarget(&targetA, 3).SetDelay(0.5f);
    Steps(29);
    EXPECT_TRUE(grow.IsActive());
    EXPECT_NEAR(scale, 29.0f / 60.0f, 1e-4f);
    // Step 30 ends the delay. The grow moves first, to 30/60, and only then does settle read its
    // start; read before that it would be 29/60, about 0.483, and fail the check below.
    Steps(1);
    EXPECT_FALSE(grow.IsActive());
    EXPECT_NEAR(scale, 0.5f, 1e-4f);  // started from where the grow had got to
    Steps(60);
    EXPECT_EQ(scale, 0.5f);
}

TEST_F(TweenManagerTest, FromTakesOverTheValueAtOnce) {
    Tween running = FloatTo(5.0f, 1.0f).SetTarget(&targetA);
    Steps(10);
    // No step runs between this call and the checks: From has to replace the running tween and
    // write 0 itself, not wait for an update.
    FloatTo(1.0f, 1.0f).SetTarget(&targetA).From(0.0f);
    EXPECT_FALSE(running.IsActive());
    EXPECT_EQ(value, 0.0f);
    Steps(60);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenManagerTest, TweenStartedFromACallbackStepsFromTheNextUpdate) {
    // The sparkle: a quick rise, and on its completion a fall back.
    float intensity = 1.0f;
    std::vector<float> written;
    auto record = [&](const float& v) {
        intensity = v;
        written.push_back(v);
    };
    Tween fall;
    manager.To<float>([&] { return intensity; }, record, 1.6f, 0.05f).OnComplete([&] {
        fall = manager.To<float>([&] { return intensity; }, record, 1.0f, 0.1f);
    });
    // 0.05 s is three steps. The third one completes the rise and starts the fall; were the fall
    // stepped in that same update, there would be a fourth value here.
    Steps(3);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(intensity, 1.6f);
    EXPECT_TRUE(fall.IsActive());  // pending: it has not written anything yet
    Steps(1);
    EXPECT_EQ(written.size(), 4u);
    EXPECT_LT(intensity, 1.6f);
    // The fall lasts 0.1 s, six steps: one above and five here, which with the three of the rise
    // gives nine values.
    Steps(5);
    EXPECT_EQ(intensity, 1.0f);
    EXPECT_FALSE(fall.IsActive());
    EXPECT_EQ(written.size(), 9u);
}

TEST_F(TweenManagerTest, CallbacksMayKillTweensDuringUpdate) {
    struct Case {
        const char* name;
        bool killSelf;     // the first tween kills itself, else it kills the second
        bool byTarget;     // through Kill(target) rather than the handle
    };
    const Case cases[] = {{"self by handle", true, false}, {"self by target", true, true},
                          {"later one by handle", false, false}, {"later one by target", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float first = 0.0f, second = 0.0f;
        int updates = 0, completed = 0;
        Tween a, b;
        a = FloatTo(first, 1.0f, 1.0f).SetTarget(&targetA).OnComplete([&] { ++completed; });
        b = FloatTo(second, 1.0f, 1.0f).SetTarget(&targetB).OnComplete([&] { ++completed; });
        // Attached once both handles are assigned, because the callback reads them by reference.
        // It acts on the tenth update, and as a was started first it runs before b has had its
        // turn in that step.
        a.OnUpdate([&] {
            if (++updates != 10) return;
            Tween& victim = c.killSelf ? a : b;
            const void* target = c.killSelf ? &targetA : &targetB;
            c.byTarget ? static_cast<void>(manager.Kill(target)) : victim.Kill();
        });
        Steps(9);
        const float secondBefore = second;
        Steps(1);
        if (c.killSelf) {
            EXPECT_FALSE(a.IsActive());
            EXPECT_GT(second, secondBefore);
        } else {
            EXPECT_FALSE(b.IsActive());
            EXPECT_EQ(second, secondBefore);  // killed before its turn in the same step
        }
        const float firstAfter = first;
        Steps(60);
        EXPECT_EQ(first, c.killSelf ? firstAfter : 1.0f);
        EXPECT_EQ(updates, c.killSelf ? 10 : 60);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(manager.ActiveCount(), 0);
    }
}

TEST_F(TweenManagerTest, KillByTargetFromACallbackReachesTweensStartedInTheSameUpdate) {
    Tween started;
    FloatTo(0.0f, 0.05f).OnComplete([&] {
        float ignored = 0.0f;
        started = FloatTo(ignored, 1.0f, 1.0f).SetTarget(&targetA);
        manager.Kill(&targetA);
    });
    Steps(3);
    EXPECT_FALSE(started.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, CompletingOneTweenFromAnothersCallbackRunsItsCompletionOnce) {
    float other = 0.0f;
    int completed = 0;
    Tween b = FloatTo(other, 5.0f, 2.0f).OnComplete([&] { ++completed; });
    FloatTo(1.0f, 0.1f).OnComplete([&] { b.Complete(); });
    // 200 steps run past the 120 that b would have needed by itself, so a second completion would
    // have shown up.
    Steps(200);
    EXPECT_EQ(other, 5.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenManagerTest, UpdateFromInsideACallbackIsRefused) {
    int updates = 0;
    FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        ++updates;
        manager.Update(kStep, kStep);
    });
    Steps(30);
    // A nested Update that did step would call this callback again and move the value on faster;
    // 30 calls and a value of 0.5 show that it changed nothing.
    EXPECT_EQ(updates, 30);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_FALSE(engine::Log::ErrorLines().empty());
}

TEST_F(TweenManagerTest, KillAllEndsEverything) {
    struct Case {
        const char* name;
        bool complete;
    };
    for (const Case c : {Case{"stop", false}, Case{"complete", true}}) {
        SCOPED_TRACE(c.name);
        value = 0.0f;
        float other = 0.0f;
        int completed = 0;
        FloatTo(1.0f, 1.0f).OnComplete([&] { ++completed; });
        // Waiting out its delay and set to loop for ever, yet it counts as active, and completing
        // it still writes 2 and calls OnComplete once.
        FloatTo(other, 2.0f, 1.0f).SetDelay(1.0f).SetLoops(-1).OnComplete([&] { ++completed; });
        Steps(10);
        EXPECT_EQ(manager.ActiveCount(), 2);
        manager.KillAll(c.complete);
        EXPECT_EQ(manager.ActiveCount(), 0);
        EXPECT_EQ(completed, c.complete ? 2 : 0);
        EXPECT_EQ(other, c.complete ? 2.0f : 0.0f);
    }
}

}  // namespace
