/*
 * Turns one frame's touches into a roll and a dolly. The roll is multiplied on the right, so it is
 * about the object's own axis, while the dolly is added in world space.
 */
#include "src/lobby/UtilTouchCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "src/game/UtilDetectTouchMovement.h"

SHARDLANDS_REGISTER_COMPONENT(UtilTouchCamera)

void UtilTouchCamera::LateUpdate() { Follow(engine::Engine::Current().input()); }

void UtilTouchCamera::Follow(const engine::Input& input) {
    // Must come first: the deltas used below are static results of this call.
    UtilDetectTouchMovement::Calculate(input);
    if (UtilDetectTouchMovement::turnAngleDelta != 0.0f)
        transform().SetRotation(transform().rotation() * engine::QuatFromEuler({0.0f, 0.0f, -UtilDetectTouchMovement::turnAngleDelta}));
    transform().SetPosition(transform().position() + glm::vec3(0, 0, 1) * UtilDetectTouchMovement::pinchDistanceDelta);
}
