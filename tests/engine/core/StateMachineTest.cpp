/*
 * Drives a state machine through an owning component and reads the outcome from a log of strings
 * that the state callbacks write. The component forwards its own frame update to the machine, so
 * the tests only change state and step frames of 1/60 s. One state enters through a routine that
 * waits a second, which shows whether leaving the state or replacing the machine cuts that routine
 * off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/StateMachine.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"

using engine::Routine;

namespace {

class Owner : public engine::Component {
    SHARDLANDS_COMPONENT(Owner)
public:
    enum class State { Start, Play, Complete };
    std::vector<std::string> log;
    // Null until Build runs, which is why Update checks it.
    std::unique_ptr<engine::StateMachine<State>> fsm;

    // The first line is logged on entry and the second only if the routine is still alive a second
    // later, so a missing "start done" shows that it was stopped.
    Routine CoStart() {
        log.push_back("start enter");
        co_await engine::Wait(1.0f);
        log.push_back("start done");
    }
    void Build() {
        // Assigning a new machine destroys the earlier one, and a routine it had running must end
        // with it.
        fsm = std::make_unique<engine::StateMachine<State>>(*this);
        fsm->AddRoutineState(State::Start, [this] { return CoStart(); });
        fsm->AddState(State::Play, [this] { log.push_back("play enter"); }, [this] { log.push_back("play update"); });
        fsm->AddState(State::Complete, [this] { log.push_back("complete enter"); });
    }

protected:
    void Update() override {
        if (fsm) fsm->Update();
    }
};

class StateMachineTest : public EngineFixture {
protected:
    Owner* owner = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        owner = engine::Object::Create("owner")->AddComponent<Owner>();
        owner->Build();
    }
};

TEST_F(StateMachineTest, ChangingToTheCurrentStateDoesNothing) {
    owner->fsm->ChangeState(Owner::State::Play);
    owner->fsm->ChangeState(Owner::State::Play);
    // A second entry would log the line again, so a count of 1 shows that the repeated change was
    // ignored.
    EXPECT_EQ(std::count(owner->log.begin(), owner->log.end(), "play enter"), 1);
}

TEST_F(StateMachineTest, LeavingAStateStopsItsEnterRoutine) {
    owner->fsm->ChangeState(Owner::State::Start);
    Frames(10);
    owner->fsm->ChangeState(Owner::State::Complete);
    // Two seconds, well past the routine's one-second wait, so a routine left running would have
    // logged "start done" by now.
    Frames(120);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"start enter", "complete enter"}));
}

TEST_F(StateMachineTest, EnterRoutineRunsToItsEndWhenTheStateStays) {
    owner->fsm->ChangeState(Owner::State::Start);
    // One frame more than the 60 that make up the wait.
    Frames(61);
    EXPECT_EQ(owner->log.back(), "start done");
}

TEST_F(StateMachineTest, UpdateStepRunsEveryFrameOfItsStateOnly) {
    owner->fsm->ChangeState(Owner::State::Play);
    Frames(3);
    owner->fsm->ChangeState(Owner::State::Complete);
    // Three more frames in another state must add nothing, so the count stays at the 3 from Play.
    Frames(3);
    EXPECT_EQ(std::count(owner->log.begin(), owner->log.end(), "play update"), 3);
}

TEST_F(StateMachineTest, DiscardingTheMachineStopsItsRoutine) {
    owner->fsm->ChangeState(Owner::State::Start);
    owner->Build();  // a restart makes a new machine
    Frames(120);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"start enter"}));
}

}  // namespace
