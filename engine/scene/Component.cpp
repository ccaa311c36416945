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
    if (m_DestroyCalled) return;
    m_DestroyCalled = true;
    // OnDestroy runs only for components that woke up (as the object was active at some point).
    if (m_Awoken) OnDestroy();
}

Engine& Component::ownerEngine() const { return m_Object ? m_Object->ownerEngine() : Engine::Current(); }

RoutineId Component::StartRoutine(Routine routine) {
    if (!m_Object || !m_Object->activeInHierarchy() || m_Destroying) {
        Log::Warning(std::string("routine not started: ") + (m_Object ? m_Object->name() : std::string("?")) +
                     " is inactive");
        return 0;
    }
    return ownerEngine().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { ownerEngine().StopRoutine(id); }
void Component::StopAllRoutines() { ownerEngine().StopRoutinesOf(*this); }
bool Component::IsRoutineRunning(RoutineId id) const { return ownerEngine().IsRoutineRunning(id); }

void Component::Invoke(float delaySeconds, std::function<void()> call) {
    ownerEngine().AddDelayedCall(*this, delaySeconds, std::move(call));
}
void Component::CancelInvoke() { ownerEngine().CancelDelayedCalls(*this); }

void Component::Destroy(Component* c) {
    if (!c || c->m_Destroying || c->m_PendingDestroy) return;
    c->m_PendingDestroy = true;
    c->ownerEngine().QueueDestroy(*c);
}

void Component::DestroyImmediate(Component* c) {
    if (!c || c->m_Destroying || !c->m_Object) return;
    // Marked first: destroying it again from its own callbacks does nothing.
    Object::StructureChanged();
    const Ref<Component> self(c);
    c->m_Destroying = true;
    Engine& owner = c->ownerEngine();
    owner.StopRoutinesOf(*c);
    owner.CancelDelayedCalls(*c);
    c->RunDisable();
    c->RunDestroy();
    if (!self) return;  // a callback destroyed its object, and it went with it
    Object* o = c->m_Object;
    c->m_Ended = true;
    c->EndLife();
    auto& list = o->m_Components;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

}  // namespace engine
