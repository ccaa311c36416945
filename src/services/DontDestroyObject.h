#pragma once
// Marks its own (root) object to survive every change of scene. No fields.
#include "engine/scene/Component.h"

class DontDestroyObject : public engine::Component {
    SHARDLANDS_COMPONENT(DontDestroyObject)
protected:
    void Awake() override;
};
