#pragma once
// The lamp keeper: a figure that walks its round and, at the marked moment of its round (every
// `roundSeconds`), switches its street lamp. Placed in a land scene next to a DecoWalkController.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class StreetLampController;

class LampKeeperController : public engine::Component {
    SHARDLANDS_COMPONENT(LampKeeperController)
public:
    engine::Ref<StreetLampController> streetLampController;
    float roundSeconds = 6.0f;                    // length of the keeper's round (its animation clip)

    void OnLightOnEvent();                        // the round's marked moment: the lamp toggles

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Update() override;

private:
    float m_Clock = 0.0f;
};
