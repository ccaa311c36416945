#include "src/game/PuzzleDrift.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "src/game/PuzzleBodies.h"

SHARDLANDS_REGISTER_COMPONENT(PuzzleDrift)

glm::vec3 PuzzleDrift::AxisAt(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), std::cos(r), 0.0f};
}

void PuzzleDrift::Step(float dt) {
    const auto* split = gameObject().GetComponent<PuzzleBodies>();
    for (engine::Object* body : PuzzleBodies::Of(gameObject()))
        if (!split || !split->IsLocked(*body)) body->transform().Rotate(axis, degreesPerSecond * dt, engine::Space::World);
}

void PuzzleDrift::Update() { Step(engine::Time::Current().deltaTime); }
