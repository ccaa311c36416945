/*
 * Tests coroutines that a component starts and the engine resumes frame by frame. Host's routines
 * write to its log as they pass each point, and the cases step frames and compare the log or count
 * the frames until an entry appears. The counts rest on a fixed step of 1/60 second, so a wait of
 * 0.5 takes 30 frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"

using engine::Object;
using engine::Routine;

namespace {

class Host : public engine::Component {
    SHARDLANDS_COMPONENT(Host)
public:
    std::vector<std::string> log;

    Routine CoWaits(float seconds) {
        log.push_back("begin");
        co_await engine::Wait(seconds);
        log.push_back("after wait");
        co_await engine::NextFrame();
        log.push_back("next frame");
    }
    Routine CoChild() {
        log.push_back("child begin");
        co_await engine::Wait(0.5f);
        log.push_back("child end");
    }
    Routine CoParent() {
        log.push_back("parent begin");
        co_await CoChild();
        log.push_back("parent end");
    }
    Routine CoEndOfFrame() {
        co_await engine::EndOfFrame();
        log.push_back("end of frame");
    }
    Routine CoThrows() {
        co_await engine::NextFrame();
        throw std::runtime_error("boom");
    }
    // A stop from inside cannot cut off the running body; it takes effect at the next co_await,
    // which is why the last entry must not appear.
    Routine CoStopsItself() {
        log.push_back("before");
        co_await engine::NextFrame();
        StopAllRoutines();
        log.push_back("still runs to the next wait");
        co_await engine::NextFrame();
        log.push_back("never");
    }
};

class RoutineTest : public EngineFixture {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        host = Object::Create("host")->AddComponent<Host>();
        // Lets the host pass its first frame before any case begins to count.
        Frames(1);
    }
    // Returns how many frames it ran until the entry was in the log, or -1 after the limit. The
    // check follows the frame, so an entry that was already there gives 1, not 0.
    int FramesUntil(const std::string& entry, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (std::find(host->log.begin(), host->log.end(), entry) != host->log.end()) return i;
        }
        return -1;
    }
};

TEST_F(RoutineTest, RunsAtOnceUntilTheFirstWait) {
    host->StartRoutine(host->CoWaits(1.0f));
    EXPECT_EQ(host->log, std::vector<std::string>{"begin"});
}

TEST_F(RoutineTest, WaitsLandExactlyOnWholeFixedSteps) {
    // Frames are seconds x 60, as 1.5 x 60 = 90, but a wait of zero still costs one frame.
    struct Case { float seconds; int frames; } cases[] = {{0.5f, 30}, {1.5f, 90}, {1.0f / 60.0f, 1}, {0.0f, 1}, {2.0f, 120}};
    for (auto& c : cases) {
        // Old entries would make FramesUntil return 1 at once.
        host->log.clear();
        host->StartRoutine(host->CoWaits(c.seconds));
        EXPECT_EQ(FramesUntil("after wait"), c.frames) << c.seconds;
        EXPECT_EQ(FramesUntil("next frame"), 1);
    }
}

TEST_F(RoutineTest, TimeScaleZeroHoldsWaitsAndOneReleasesThem) {
    host->StartRoutine(host->CoWaits(0.5f));
    engine.time().timeScale = 0.0f;
    Frames(600);
    EXPECT_EQ(host->log.size(), 1u);
    engine.time().timeScale = 1.0f;
    // The full 30 frames are still due, so none of the 600 held frames counted towards the wait.
    EXPECT_EQ(FramesUntil("after wait"), 30);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    host->StartRoutine(host->CoParent());
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent begin", "child begin"}));
    // Same count as the child's wait alone: the parent goes on in the frame in which the child
    // ends.
    EXPECT_EQ(FramesUntil("parent end"), 30);
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDelayedCallsGoOn) {
    host->StartRoutine(host->CoWaits(0.5f));
    bool called = false;
    // Due at the same time as the routine's wait, so the 60 frames below are enough for both.
    host->Invoke(0.5f, [&] { called = true; });
    host->gameObject().SetActive(false);
    Frames(60);
    EXPECT_EQ(host->log.size(), 1u);  // the routine never woke
    EXPECT_TRUE(called);              // the delayed call did
    host->gameObject().SetActive(true);
    Frames(60);
    EXPECT_EQ(host->log.size(), 1u);  // stopped routines do not come back
}

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItsRoutines) {
    host->StartRoutine(host->CoWaits(0.5f));
    // Unlike deactivating the object, this leaves the wait running at its normal pace.
    host->SetEnabled(false);
    EXPECT_EQ(FramesUntil("after wait"), 30);
}

TEST_F(RoutineTest, DestroyingTheComponentStopsDelayedCalls) {
    bool called = false;
    host->Invoke(0.1f, [&] { called = true; });
    engine::Component::DestroyImmediate(host);
    // The call was due after 6 frames, so 30 leave no doubt that it was dropped.
    Frames(30);
    EXPECT_FALSE(called);
}

TEST_F(RoutineTest, EndOfFrameWaitsForTheSameFramesEnd) {
    host->StartRoutine(host->CoEndOfFrame());
    EXPECT_EQ(FramesUntil("end of frame"), 1);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndRemoved) {
    auto id = host->StartRoutine(host->CoThrows());
    // The routine throws when it resumes after NextFrame; the exception must end up in the log and
    // not escape from the frame loop.
    Frames(2);
    EXPECT_FALSE(host->IsRoutineRunning(id));
    ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
    EXPECT_NE(engine::Log::ErrorLines()[0].find("boom"), std::string::npos);
}

TEST_F(RoutineTest, ARoutineMayStopItselfFromInside) {
    host->StartRoutine(host->CoStopsItself());
    Frames(5);
    EXPECT_EQ(host->log, (std::vector<std::string>{"before", "still runs to the next wait"}));
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    auto a = host->StartRoutine(host->CoWaits(0.5f));
    host->StartRoutine(host->CoChild());
    host->StopRoutine(a);
    // Past frame 30, when both waits would have ended, so the missing "after wait" shows the stop.
    Frames(40);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "child begin", "child end"}));
}

}  // namespace
