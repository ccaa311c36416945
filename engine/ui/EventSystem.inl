// Template parts of EventSystem: finding and calling handler interfaces on components.
#pragma once
#include "engine/scene/Object.h"

namespace engine {

template <class H>
Object* EventSystem::FindHandler(Object* start) {
    for (Object* o = start; o; o = o->parent()) {
        for (auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
    }
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(Object* target, F&& call) {
    if (!target) return false;
    // Copy the handles first: a handler may add or remove components of the object.
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
    for (auto& ref : handlers)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
    return !handlers.empty();
}

}  // namespace engine
