#pragma once
// A game object: a name, a tag, a layer, an active flag, one Transform, components and children.
// A scene owns its root objects; an object owns its children and components. Everything else holds
// Ref<> handles, which read as empty once the target is destroyed. Destroy() takes effect at the
// end of the frame, DestroyImmediate() at once.
//
// An object is active in the hierarchy when it and all its parents are active. Deactivating calls
// OnDisable on its enabled components and stops their routines; activating runs Awake (the first
// time) and OnEnable, parent first.
//
// A callback may change the tree it is called from (add, move, deactivate or destroy a sibling):
// every walk goes over the list as it was when the walk began, skips what has gone or moved where
// the walk no longer applies, and every callback runs at most once per change, so no sibling is
// skipped and none is called twice. An object being destroyed is marked so before any of its
// callbacks runs: destroying it again, or anything below it, from one of them does nothing more.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Engine;
class Scene;

namespace detail {
// A component as a T, or nullptr: what dynamic_cast<T*> gives, without its cost on every call.
// The UI walks ask each object for a few component types every frame, and almost every answer is
// "no": a failed dynamic_cast searches the whole class tree each time. Whether a component's type
// is a T (and where the T sits in it) is the same for every component of that exact type, so it is
// worked out once per type, by the type's type_info, and kept in a small table per T (one per
// thread: worker threads build objects too). Two types that land in the same slot only cost a
// dynamic_cast again.
template <class T>
T* ComponentCast(Component* c) {
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    static thread_local Slot slots[32];
    const std::type_info* type = &typeid(*c);
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 32];
    if (slot.type != type) {
        T* t = dynamic_cast<T*>(c);
        slot.type = type;
        slot.is = t != nullptr;
        slot.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
        return t;
    }
    return slot.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset) : nullptr;
}
}  // namespace detail

class Object : public Trackable {
public:
    explicit Object(std::string name = "GameObject");
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static Object* Create(std::string name, Object* parent = nullptr);  // a root goes into the active scene
    static Object* Instantiate(const Object& original, Object* parent = nullptr);  // deep copy, keeps local layout
    static void Destroy(Object* object);           // at the end of the frame
    static void DestroyImmediate(Object* object);  // now: OnDisable, OnDestroy (children first), then gone

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool isDestroying() const { return m_Destroying; }  // its destruction has begun

    Transform& transform() { return m_Transform; }
    const Transform& transform() const { return m_Transform; }
    Object* parent() const { return m_Parent; }
    const std::vector<std::unique_ptr<Object>>& children() const { return m_Children; }
    Scene* scene() const;                           // the scene of its root
    Engine& ownerEngine() const;                    // the engine of that scene (else the current one)
    void SetParent(Object* parent, bool worldPositionStays = true);
    Object* FindChild(std::string_view path) const; // "A/B" below this object, active or not
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    std::string path() const;                       // "/Root/Child/Leaf"

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponentCopy(const Component& original);  // used by Instantiate and scene files

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = detail::ComponentCast<T>(c.get()); t && !c->m_Ended) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_Components)
            if (auto* t = detail::ComponentCast<T>(c.get()); t && !c->m_Ended) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : m_Children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->m_Parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

    // Depth-first walk of this object and everything below it (parent before children).
    template <class F>
    void ForEachInTree(F&& f, bool includeInactive = true) {
        if (!includeInactive && !m_ActiveSelf) return;
        f(*this);
        for (size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->ForEachInTree(f, includeInactive);
    }

    // While set, AddComponent does not run Awake/OnEnable (scene files finish building first).
    static void SuspendLifecycle(bool suspend);

    // Moves on with every change to which objects and components exist, where they sit in the
    // tree, and whether they are active or enabled. While it stays the same, a list of the active
    // and enabled components taken earlier is still exactly that list, and every one is alive.
    static std::uint64_t structureEpoch() { return s_StructureEpoch; }
    void Wake();                                    // Awake/OnEnable of the active tree, parent first

private:
    friend class Scene;
    friend class Component;
    friend class Engine;

    static inline std::uint64_t s_StructureEpoch = 0;
    static void StructureChanged() { ++s_StructureEpoch; }

    // What is read every frame for each of a puzzle's thousands of pieces (parent, layer, local
    // transform) comes first and together, so a piece costs as few cache lines as it can.
    Object* m_Parent = nullptr;
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_Destroying = false;      // marked before its destruction callbacks run
    bool m_Ended = false;           // the callbacks are over: handles are empty, lookups skip it
    bool m_PendingDestroy = false;
    Transform m_Transform{*this};
    std::string m_Name;
    std::string m_Tag = "Untagged";
    Scene* m_Scene = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Component>> m_Components;
    std::vector<std::unique_ptr<Object>> m_Children;

    void Attach(std::unique_ptr<Component> c);
    std::unique_ptr<Object> Detach();               // out of its parent or scene
    void PropagateActivation(bool nowActive);
    void MarkDestroying();
    void CollectComponentsChildrenFirst(std::vector<Ref<Component>>& out);
    void EndLifeRecursive();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : m_Children) child->CollectInChildren<T>(out, includeInactive);
    }
};

}  // namespace engine
