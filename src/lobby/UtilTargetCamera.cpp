#include "src/lobby/UtilTargetCamera.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(UtilTargetCamera)

void UtilTargetCamera::Update() { Orbit(engine::Engine::Current().time().deltaTime); }

void UtilTargetCamera::Orbit(float seconds) {
    // Rotating about an axis through the origin turns the position and the rotation alike.
    const glm::quat turn = glm::angleAxis(glm::radians(kDegreesPerSecond * seconds), glm::vec3(0, 1, 0));
    transform().SetPosition(turn * transform().position());
    transform().SetRotation(turn * transform().rotation());
}
