#include "src/game/UtilArcBall.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "src/game/UtilInput.h"

namespace {
const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kRight{1, 0, 0};
}  // namespace

engine::Object* UtilArcBall::body() const { return pickBody ? m_Body.get() : &gameObject(); }

void UtilArcBall::Pick(glm::vec2 point) {
    if (pickBody) m_Body = pickBody(point);
}

void UtilArcBall::DropBody() {
    m_Body.reset();
    velocity = glm::vec2(0.0f);
}

void UtilArcBall::OnEnable() {
    // A press that began before the component was enabled must not turn the body by the whole
    // way from wherever prevPoint was left.
    if (engine::Engine::Current().input().GetPointer()) {
        prevPoint = UtilInput::GetNormalizedMousePosition();
        isDragging = true;
        Pick(prevPoint);
    }
}

void UtilArcBall::Update() {
    const engine::Input& input = engine::Engine::Current().input();
    const float dt = engine::Time::Current().deltaTime;
    if (input.GetPointerDown()) {
        prevPoint = UtilInput::GetNormalizedMousePosition();
        isDragging = true;
        Pick(prevPoint);
    }
    engine::Object* turned = body();
    if (!turned) {
        // A press that picked no body (or a body dropped mid-drag) turns nothing.
        if (input.GetPointer()) prevPoint = UtilInput::GetNormalizedMousePosition();
        if (input.GetPointerUp()) isDragging = false;
        velocity = glm::vec2(0.0f);
        return;
    }
    engine::Transform& body = turned->transform();
    if (input.GetPointer()) {
        const glm::vec2 point = UtilInput::GetNormalizedMousePosition();
        const glm::vec2 delta = (point - prevPoint) * speed;
        if (isHorizontal) body.Rotate(kUp, delta.x * dt * -kDragGain, engine::Space::World);
        if (isVertical) body.Rotate(kRight, delta.y * dt * kDragGain, engine::Space::World);
        velocity = delta;
        prevPoint = point;
    }
    if (input.GetPointerUp()) isDragging = false;

    if (velocity.x == 0.0f && velocity.y == 0.0f) return;
    if (isHorizontal) body.Rotate(kUp, velocity.x * dt * -kCoastGain, engine::Space::World);
    if (isVertical) {
        body.Rotate(kRight, velocity.y * dt * kCoastGain, engine::Space::World);
        velocity.y = std::abs(velocity.y) > kStopSpeed ? velocity.y * damping : 0.0f;
    }
    if (isHorizontal) velocity.x = std::abs(velocity.x) > kStopSpeed ? velocity.x * damping : 0.0f;
}
