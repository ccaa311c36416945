#pragma once
// Shows one set of objects while the toggle on its element is on and another while it is off
// (a switch's "on" and "off" looks). Subscribes to that toggle when created; without a toggle it
// does nothing. It only changes the active flags of the listed objects.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Object;
}

class UIToggledObjects : public engine::Component {
    SHARDLANDS_COMPONENT(UIToggledObjects)
public:
    std::vector<engine::Ref<engine::Object>> active;     // on while the toggle is on
    std::vector<engine::Ref<engine::Object>> deactive;   // on while the toggle is off

    void OnValueChanged(bool on);

    void LoadFields(const engine::SceneReader& reader) override;   // "active", "deactive": lists of "@path"

protected:
    void Awake() override;
};
