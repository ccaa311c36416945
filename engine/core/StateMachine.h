#pragma once
// A state machine over an owner's `State` enum. Per state an optional enter step (a plain call or a
// routine that runs over several frames on the owner) and an optional update step (the owner calls
// Update() every frame). Changing to the current state does nothing; changing to another state
// stops the running enter routine of the state that is left. Owners that restart discard the
// machine and make a new one (destroying it stops its routine too).
#include <functional>
#include <map>
#include <optional>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {

template <class State>
class StateMachine {
public:
    explicit StateMachine(Component& owner) : m_Owner(&owner), m_OwnerLife(owner.LifeToken()) {}
    ~StateMachine() { StopEnterRoutine(); }
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    void AddState(State s, std::function<void()> enter, std::function<void()> update = {}) {
        m_States[s] = Entry{std::move(enter), {}, std::move(update)};
    }
    void AddRoutineState(State s, std::function<Routine()> enter, std::function<void()> update = {}) {
        m_States[s] = Entry{{}, std::move(enter), std::move(update)};
    }

    void ChangeState(State s) {
        if (m_Current && *m_Current == s) return;
        StopEnterRoutine();
        m_Current = s;
        auto it = m_States.find(s);
        if (it == m_States.end()) return;
        if (it->second.enter) it->second.enter();
        else if (it->second.enterRoutine && !m_OwnerLife.expired()) m_EnterRoutine = m_Owner->StartRoutine(it->second.enterRoutine());
    }

    void Update() {
        if (!m_Current) return;
        auto it = m_States.find(*m_Current);
        if (it != m_States.end() && it->second.update) it->second.update();
    }

    bool hasState() const { return m_Current.has_value(); }
    State state() const { return *m_Current; }
    bool IsIn(State s) const { return m_Current && *m_Current == s; }
    bool enterRoutineRunning() const { return m_EnterRoutine && m_Owner->IsRoutineRunning(m_EnterRoutine); }

private:
    struct Entry {
        std::function<void()> enter;
        std::function<Routine()> enterRoutine;
        std::function<void()> update;
    };
    Component* m_Owner;
    std::weak_ptr<const void> m_OwnerLife;
    std::map<State, Entry> m_States;
    std::optional<State> m_Current;
    RoutineId m_EnterRoutine = 0;

    void StopEnterRoutine() {
        if (m_EnterRoutine && !m_OwnerLife.expired()) m_Owner->StopRoutine(m_EnterRoutine);
        m_EnterRoutine = 0;
    }
};

}  // namespace engine
