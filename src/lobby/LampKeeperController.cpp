/*
 * Counts frame time and sets off the referenced lamp's event once per round, doing nothing when no
 * lamp is set.
 */
#include "src/lobby/LampKeeperController.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneFile.h"
#include "src/lobby/StreetLampController.h"

SHARDLANDS_REGISTER_COMPONENT(LampKeeperController)

void LampKeeperController::LoadFields(const engine::SceneReader& reader) {
    reader.ComponentRef("streetLampController", streetLampController);
    roundSeconds = reader.Float("roundSeconds", roundSeconds);
}

void LampKeeperController::OnLightOnEvent() {
    if (StreetLampController* lamp = streetLampController.get()) lamp->LightEvent();
}

void LampKeeperController::Update() {
    m_Clock += engine::Engine::Current().time().deltaTime;
    if (roundSeconds > 0.0f && m_Clock >= roundSeconds) {
        // Subtracting keeps the overshoot, so rounds don't drift: 6.02 s leaves 0.02 s for the
        // next one.
        m_Clock -= roundSeconds;
        OnLightOnEvent();
    }
}
