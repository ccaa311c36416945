#pragma once
// A behaviour attached to an Object. The object owns its components; the engine calls their life
// cycle in the frame order: Awake (once, when the object is first active), OnEnable, Start (once,
// at the start of the first frame the component is active), Update, LateUpdate, OnDisable,
// OnDestroy; OnApplicationPause when the app goes to the background and back.
//
// Routines (coroutines) belong to a component: they stop when its object is deactivated or when it
// is destroyed, not when only the component is disabled. One-shot delayed calls (Invoke) keep
// running while the object is inactive and stop only when the component is destroyed.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Engine;
class Object;
class Transform;
class SceneReader;

// Put SHARDLANDS_COMPONENT(Type) at the top of every concrete component's class body: it names the
// type and lets Object::Instantiate copy it through the copy constructor (a component that cannot
// be copied is left out of copies, with an error line).
#define SHARDLANDS_COMPONENT(Type)                                                                   \
public:                                                                                             \
    static constexpr const char* kTypeName = #Type;                                                 \
    const char* TypeName() const override { return kTypeName; }                                     \
    std::unique_ptr<::engine::Component> Clone() const override {                                   \
        if constexpr (std::is_copy_constructible_v<Type>) return std::make_unique<Type>(*this);     \
        else return nullptr;                                                                        \
    }                                                                                               \
                                                                                                    \
private:

class Component : public Trackable {
public:
    Component() = default;
    Component(const Component& other);             // a copy is detached, not awake, not started
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    virtual const char* TypeName() const { return "Component"; }
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }  // nullptr: cannot be copied

    Object& gameObject() const { return *m_Object; }
    Transform& transform() const;
    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);                 // OnEnable/OnDisable when the object is active
    bool isActiveAndEnabled() const;
    bool isDestroying() const { return m_Destroying; }  // its destruction has begun

    // Routines: run at once until their first wait; resumed after every frame's updates.
    RoutineId StartRoutine(Routine routine);       // logs and does nothing on an inactive object
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // One-shot delayed calls in scaled time; they survive deactivation, not destruction.
    void Invoke(float delaySeconds, std::function<void()> call);
    void CancelInvoke();

    // Reads the component's fields from a scene or layout file (see SceneFile.h); throws on errors.
    virtual void LoadFields(const SceneReader& /*reader*/) {}

    static void Destroy(Component* component);     // at the end of the frame
    static void DestroyImmediate(Component* component);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Object;
    friend class Engine;
    Object* m_Object = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnableCalled = false;   // OnEnable ran and OnDisable has not
    bool m_Destroying = false;     // marked before its destruction callbacks run
    bool m_DestroyCalled = false;  // OnDestroy ran (or was passed over, never having woken)
    bool m_Ended = false;          // the callbacks are over: handles are empty, lookups skip it
    bool m_PendingDestroy = false;

    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunDestroy();
    Engine& ownerEngine() const;
};

}  // namespace engine
