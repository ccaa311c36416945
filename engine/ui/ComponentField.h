#pragma once
// Reading a reference to a component from a layout file ("targetGraphic": "@Background"), with an
// error that names the place when the object lacks the component. The place is worded while the
// reader is alive, because references resolve after the whole tree is built.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <class T>
void ReadComponentField(const SceneReader& reader, const char* key, Ref<T>& out) {
    if (!reader.Has(key)) return;
    reader.ObjectRef(key, [&out, key = std::string(key), place = DescribePlace(reader)](Object* o) {
        if (!o) return;
        T* t = o->GetComponent<T>();
        if (!t) throw SceneFileError(place + ": '" + key + "' points at an object without a " + T::kTypeName);
        out = Ref<T>(t);
    });
}

}  // namespace engine
