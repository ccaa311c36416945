#pragma once
// A street lamp that its keeper switches on and off: off it is dark (black head, no glow), on it
// shows its lit colour and glow. The state survives the lamp being switched off with its land and
// is shown again when the land comes back. Placed in a land scene; it changes only its own head.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class MeshRenderer;
}

class StreetLampController : public engine::Component {
    SHARDLANDS_COMPONENT(StreetLampController)
public:
    engine::Ref<engine::Object> light;           // the lamp head (its renderer)
    engine::Ref<engine::Object> glow;

    void LightEvent();                           // toggles, unless the lamp's object is inactive
    bool isOn() const { return m_IsOn; }

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Start() override;
    void OnEnable() override { Apply(); }

private:
    glm::vec4 m_LightOriginalColor{1.0f};
    bool m_IsOn = false;
    bool m_Known = false;

    void Apply();
};
