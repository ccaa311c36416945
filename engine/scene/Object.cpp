#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
bool g_LifecycleSuspended = false;

// Handles to a list as it is now, to walk while callbacks may change it.
template <class T>
std::vector<Ref<T>> Handles(const std::vector<std::unique_ptr<T>>& list) {
    std::vector<Ref<T>> out;
    out.reserve(list.size());
    for (auto& p : list) out.emplace_back(p.get());
    return out;
}
}  // namespace

void Object::SuspendLifecycle(bool suspend) { g_LifecycleSuspended = suspend; }

Object::Object(std::string name) : m_Name(std::move(name)) {}

Object::~Object() {
    StructureChanged();
    // Children and components go with us; by now DestroyImmediate has run their callbacks.
    m_Children.clear();
    m_Components.clear();
}

Object* Object::Create(std::string name, Object* parent) {
    StructureChanged();
    auto obj = std::make_unique<Object>(std::move(name));
    Object* raw = obj.get();
    // A new object has no components yet, so there is nothing to activate here.
    if (parent) {
        raw->m_Parent = parent;
        parent->m_Children.push_back(std::move(obj));
    } else {
        Engine::Current().scenes().activeScene().AddRoot(std::move(obj));
    }
    return raw;
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->m_Parent)
        if (!o->m_ActiveSelf) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    StructureChanged();
    const bool wasActive = activeInHierarchy();
    m_ActiveSelf = active;
    const bool isActive = activeInHierarchy();
    // Under an inactive parent both states are false: only the object's own flag changes and no
    // callback runs.
    if (wasActive != isActive) PropagateActivation(isActive);
}

void Object::PropagateActivation(bool nowActive) {
    // Parent first. Children that are inactive themselves stay as they were. Both lists are walked
    // as they were when the walk began: a callback that adds, moves or destroys a sibling neither
    // hides the next one from the walk nor brings one round twice (the Run* calls do nothing a
    // second time). What a callback undid (this object deactivated again, a child moved where it
    // is no longer in this state) is left to the walk that the undoing began.
    Engine& owner = ownerEngine();
    const Ref<Object> self(this);  // a callback may destroy this very object
    const auto components = Handles(m_Components);
    for (const Ref<Component>& ref : components) {
        Component* c = ref.get();
        if (!self || activeInHierarchy() != nowActive) return;
        if (!c || c->m_Destroying || c->m_Object != this) continue;
        if (nowActive) {
            c->RunAwake();
            if (c->m_Enabled) c->RunEnable();
        } else {
            owner.StopRoutinesOf(*c);
            if (c->m_Enabled) c->RunDisable();
        }
    }
    if (!self) return;  // the last component's callback destroyed this object
    const auto children = Handles(m_Children);
    for (const Ref<Object>& ref : children) {
        Object* child = ref.get();
        if (!self) return;
        if (!child || child->m_Destroying || !child->m_ActiveSelf) continue;
        if (child->activeInHierarchy() == nowActive) child->PropagateActivation(nowActive);
    }
}

void Object::Wake() {
    if (activeInHierarchy()) PropagateActivation(true);
}

void Object::SetLayerRecursively(int layer) {
    ForEachInTree([layer](Object& o) { o.m_Layer = layer; });
}

// The scene is read from the topmost object, so the result is null for a tree that was never
// placed in one.
Scene* Object::scene() const {
    const Object* o = this;
    while (o->m_Parent) o = o->m_Parent;
    return o->m_Scene;
}

Engine& Object::ownerEngine() const {
    Scene* s = scene();
    return s && s->engine() ? *s->engine() : Engine::Current();
}

// Hands ownership to the caller: dropping the result deletes the object with everything below it.
// Returns nullptr when no list holds the object. No activation callbacks run here; SetParent and
// DestroyImmediate take care of those.
std::unique_ptr<Object> Object::Detach() {
    StructureChanged();
    std::vector<std::unique_ptr<Object>>* list = nullptr;
    if (m_Parent) list = &m_Parent->m_Children;
    else if (m_Scene) list = &m_Scene->m_Roots;
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    // The pointer is moved out before the erase, which would otherwise delete the object.
    std::unique_ptr<Object> self = std::move(*it);
    list->erase(it);
    m_Parent = nullptr;
    m_Scene = nullptr;
    return self;
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
    if (newParent == m_Parent && (newParent || m_Scene)) return;
    if (m_Destroying) {
        Log::Error("cannot move " + m_Name + ": it is being destroyed");
        return;
    }
    for (Object* p = newParent; p; p = p->m_Parent)
        if (p == this) {
            Log::Error("cannot parent " + m_Name + " under its own child");
            return;
        }
    const glm::vec3 wp = m_Transform.position();
    const glm::quat wr = m_Transform.rotation();
    const glm::vec3 ws = m_Transform.lossyScale();
    const bool wasActive = activeInHierarchy();
    Scene* oldScene = scene();
    std::unique_ptr<Object> self = Detach();
    if (!self) return;
    if (newParent) {
        m_Parent = newParent;
        newParent->m_Children.push_back(std::move(self));
    } else {
        Scene* target = oldScene ? oldScene : &Engine::Current().scenes().activeScene();
        target->AddRoot(std::move(self));
    }
    m_Transform.MarkStale();  // a new parent moves everything below in the world
    if (worldPositionStays) {
        m_Transform.SetPosition(wp);
        m_Transform.SetRotation(wr);
        const glm::vec3 ps = newParent ? newParent->m_Transform.lossyScale() : glm::vec3(1.0f);
        m_Transform.SetLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                            ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    const bool isActive = activeInHierarchy();
    if (wasActive != isActive && m_ActiveSelf) PropagateActivation(isActive);
}

Object* Object::FindChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Object* next = nullptr;
        for (auto& c : cur->m_Children)
            if (c->m_Name == part && !c->m_Ended) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Object*>(cur);
}

int Object::GetSiblingIndex() const {
    // An object with neither parent nor scene searches its own children, where it can't be, and so
    // ends up with 0.
    const auto& list = m_Parent ? m_Parent->m_Children : (m_Scene ? m_Scene->m_Roots : m_Children);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::SetSiblingIndex(int index) {
    StructureChanged();
    auto* list = m_Parent ? &m_Parent->m_Children : (m_Scene ? &m_Scene->m_Roots : nullptr);
    if (!list) return;
    int cur = GetSiblingIndex();
    auto self = std::move((*list)[static_cast<size_t>(cur)]);
    list->erase(list->begin() + cur);
    // The index counts positions after the object has been taken out: in A, B, C, moving A to 1
    // leaves B, C and inserts between them, giving B, A, C. Indices past the end put it last.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(self));
}

std::string Object::path() const {
    std::string p = "/" + m_Name;
    for (const Object* o = m_Parent; o; o = o->m_Parent) p = "/" + o->m_Name + p;
    return p;
}

void Object::Attach(std::unique_ptr<Component> c) {
    StructureChanged();
    Component* raw = c.get();
    // The back link and the list entry are in place before Awake, so Awake can already use
    // gameObject() and find its own component there.
    raw->m_Object = this;
    m_Components.push_back(std::move(c));
    if (!g_LifecycleSuspended && activeInHierarchy()) {
        raw->RunAwake();
        if (raw->m_Enabled && !raw->m_Destroying) raw->RunEnable();
    }
}

Component* Object::AddComponentCopy(const Component& original) {
    auto copy = original.Clone();
    if (!copy) {
        Log::Error(std::string("component ") + original.TypeName() + " cannot be copied");
        return nullptr;
    }
    Component* raw = copy.get();
    Attach(std::move(copy));
    return raw;
}

Object* Object::Instantiate(const Object& original, Object* parent) {
    // Build the whole copy first, then wake it: Awake and OnEnable see a complete tree.
    struct Builder {
        static std::unique_ptr<Object> Copy(const Object& src) {
            auto o = std::make_unique<Object>(src.m_Name);
            o->m_Tag = src.m_Tag;
            o->m_Layer = src.m_Layer;
            o->m_ActiveSelf = src.m_ActiveSelf;
            o->m_Transform.m_LocalPosition = src.m_Transform.m_LocalPosition;
            o->m_Transform.m_LocalRotation = src.m_Transform.m_LocalRotation;
            o->m_Transform.m_LocalScale = src.m_Transform.m_LocalScale;
            for (auto& c : src.m_Components) {
                if (c->m_Ended) continue;
                auto copy = c->Clone();
                if (!copy) {
                    Log::Error(std::string("component ") + c->TypeName() + " cannot be copied");
                    continue;
                }
                copy->m_Object = o.get();
                o->m_Components.push_back(std::move(copy));
            }
            for (auto& child : src.m_Children) {
                if (child->m_Ended) continue;
                auto cc = Copy(*child);
                cc->m_Parent = o.get();
                o->m_Children.push_back(std::move(cc));
            }
            return o;
        }
    };
    StructureChanged();
    auto copy = Builder::Copy(original);
    Object* raw = copy.get();
    if (parent) {
        raw->m_Parent = parent;
        parent->m_Children.push_back(std::move(copy));
    } else {
        Engine::Current().scenes().activeScene().AddRoot(std::move(copy));
    }
    if (raw->activeInHierarchy()) raw->PropagateActivation(true);
    return raw;
}

void Object::MarkDestroying() {
    m_Destroying = true;
    for (auto& c : m_Components) c->m_Destroying = true;
    for (auto& child : m_Children) child->MarkDestroying();
}

void Object::CollectComponentsChildrenFirst(std::vector<Ref<Component>>& out) {
    for (auto& child : m_Children) child->CollectComponentsChildrenFirst(out);
    for (auto& c : m_Components) out.emplace_back(c.get());
}

void Object::EndLifeRecursive() {
    StructureChanged();
    m_Ended = true;
    for (auto& c : m_Components) {
        c->m_Destroying = true;
        c->m_Ended = true;
        c->EndLife();
    }
    for (auto& child : m_Children) child->EndLifeRecursive();
    EndLife();
}

void Object::Destroy(Object* object) {
    if (!object || object->m_Destroying || object->m_PendingDestroy) return;
    object->m_PendingDestroy = true;
    object->ownerEngine().QueueDestroy(*object);
}

void Object::DestroyImmediate(Object* object) {
    if (!object || object->m_Destroying) return;
    // The whole tree is marked first, so that destroying it (or anything in it) again from one of
    // the callbacks below does nothing; then the callbacks run over the tree as it is now,
    // children first: OnDisable of what is enabled (its routines stopped), then OnDestroy.
    StructureChanged();
    Engine& owner = object->ownerEngine();
    const Ref<Object> self(object);
    object->MarkDestroying();
    std::vector<Ref<Component>> components;
    object->CollectComponentsChildrenFirst(components);
    for (auto& ref : components)
        if (Component* c = ref.get()) {
            owner.StopRoutinesOf(*c);
            c->RunDisable();
        }
    for (auto& ref : components)
        if (Component* c = ref.get()) {
            owner.StopRoutinesOf(*c);
            owner.CancelDelayedCalls(*c);
        }
    for (auto& ref : components)
        if (Component* c = ref.get()) c->RunDestroy();
    // A callback may have destroyed what holds this tree, and the tree with it.
    if (!self) return;
    object->EndLifeRecursive();
    std::unique_ptr<Object> owned = object->Detach();
    // owned (and with it the whole tree) is deleted here; a tree that was never placed is left to its holder.
}

}  // namespace engine
