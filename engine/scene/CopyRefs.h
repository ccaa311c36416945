#pragma once
// A copy made with Object::Instantiate keeps its components' references as they were, pointing
// into the original. These helpers point such a reference at the same element of the copy: the
// element at the same path below the copy as the target is below the original (the copy itself
// for the original), or nothing when the target lies outside the original.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Object.h"

namespace engine {

inline Object* Counterpart(const Object& original, const Object* target, Object& copy) {
    if (!target) return nullptr;
    std::string path;
    for (const Object* o = target; o != &original; o = o->parent()) {
        if (!o) return nullptr;   // not inside the original
        path = path.empty() ? o->name() : o->name() + "/" + path;
    }
    return path.empty() ? &copy : copy.FindChild(path);
}

template <class T>
void RebindToCopy(const Object& original, Object& copy, Ref<T>& ref) {
    Object* o = Counterpart(original, ref ? &ref->gameObject() : nullptr, copy);
    ref = Ref<T>(o ? o->GetComponent<T>() : nullptr);
}

inline void RebindToCopy(const Object& original, Object& copy, Ref<Object>& ref) {
    ref = Ref<Object>(Counterpart(original, ref.get(), copy));
}

}  // namespace engine
