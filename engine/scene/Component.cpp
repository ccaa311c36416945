/*
 * Guards a component's life-cycle callbacks with flags, and forwards routines, delayed calls and
 * queued destruction to the current Engine. Object drives the same Run methods when its active
 * state changes, so the flags keep Awake to one call and pair OnEnable with OnDisable whichever
 * side calls first.
 */
#include "engine/scene/Component.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace engine {

Component::Component(const Component& other) : Trackable(other), m_Enabled(other.m_Enabled) {}

Transform& Component::transform() const { return m_Object->transform(); }

bool Component::isActiveAndEnabled() const {
    return m_Object && m_Enabled && !m_Destroying && m_Object->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    Object::StructureChanged();
    m_Enabled = enabled;
    // On an inactive object only the flag changes; Object::PropagateActivation reads it when the
    // object becomes active.
    if (!m_Object || m_Destroying || !m_Object->activeInHierarchy()) return;
    if (enabled) {
        RunAwake();
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::RunAwake() {
    if (m_Awoken) return;
    // Set before the call, so an activation triggered from inside Awake can't run it again.
    m_Awoken = true;
    Awake();
}

void Component::RunEnable() {
    if (m_EnableCalled || m_Destroying) return;
    m_EnableCalled = true;
    OnEnable();
}

void Component::RunDisable() {
    if (!m_EnableCalled) return;
    m_EnableCalled = false;
    OnDisable();
}

void Component::RunDestroy() {
    if (m_Destroying) return;
    // OnDestroy runs only for components that woke up (as the object was active at some point).
    if (m_Awoken) OnDestroy();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!m_Object || !m_Object->activeInHierarchy() || m_Destroying) {
        Log::Warning(std::string("routine not started: ") + (m_Object ? m_Object->name() : std::string("?")) +
                     " is inactive");
        // The routine starts suspended, so none of its body has run when it is dropped here. 0
        // stands for no routine.
        return 0;
    }
    return Engine::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Engine::Current().StopRoutine(id); }
void Component::StopAllRoutines() { Engine::Current().StopRoutinesOf(*this); }
bool Component::IsRoutineRunning(RoutineId id) const { return Engine::Current().IsRoutineRunning(id); }

void Component::Invoke(float delaySeconds, std::function<void()> call) {
    Engine::Current().AddDelayedCall(*this, delaySeconds, std::move(call));
}
void Component::CancelInvoke() { Engine::Current().CancelDelayedCalls(*this); }

void Component::Destroy(Component* c) {
    if (!c || c->m_Destroying || c->m_PendingDestroy) return;
    // Keeps a second Destroy in the same frame from queueing the component twice.
    c->m_PendingDestroy = true;
    Engine::Current().QueueDestroy(*c);
}

void Component::DestroyImmediate(Component* c) {
    if (!c || c->m_Destroying || !c->m_Object) return;
    Object::StructureChanged();
    Object* o = c->m_Object;
    Engine::Current().StopRoutinesOf(*c);
    Engine::Current().CancelDelayedCalls(*c);
    if (o->activeInHierarchy() && c->m_Enabled) c->RunDisable();
    c->RunDestroy();
    // Set only after RunDestroy, which returns at once when the flag is already up and would skip
    // OnDestroy.
    c->m_Destroying = true;
    c->EndLife();
    auto& list = o->m_Components;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    // The list owns the component, so erasing the entry deletes c; it must not be touched
    // afterwards.
    if (it != list.end()) list.erase(it);
}

}  // namespace engine
