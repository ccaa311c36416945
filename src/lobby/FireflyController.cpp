/*
 * Moves a firefly along sine waves around its starting place and pulses its scale. Start must
 * record the home, scale and random phases first, because Update computes each frame afresh from
 * them and the accumulated time.
 */
#include "src/lobby/FireflyController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(FireflyController)

void FireflyController::LoadFields(const engine::SceneReader& reader) {
    drift = reader.Float("drift", drift);
    speed = reader.Float("speed", speed);
    minScale = reader.Float("minScale", minScale);
    maxScale = reader.Float("maxScale", maxScale);
}

void FireflyController::Start() {
    engine::Transform& t = gameObject().transform();
    m_Home = t.localPosition();
    m_Scale = t.localScale();
    auto& random = engine::Random::Main();
    m_Phase = {random.Range(0.0f, 6.2832f), random.Range(0.0f, 6.2832f), random.Range(0.0f, 6.2832f)};
    m_Pace = random.Range(0.7f, 1.3f);
}

void FireflyController::Update() {
    m_Time += engine::Engine::Current().time().deltaTime;
    // With speed and pace at 1 this is about 1.57 radians per second, so one sideways swing takes
    // 4 seconds.
    const float w = 6.2832f * speed * m_Pace * 0.25f;
    const float s = m_Time * w;
    // A loose loop: sideways and back slowly, up and down a little faster.
    const glm::vec3 offset{std::sin(s + m_Phase.x), 0.6f * std::sin(1.7f * s + m_Phase.y), std::cos(0.8f * s + m_Phase.z)};
    engine::Transform& t = gameObject().transform();
    t.SetLocalPosition(m_Home + offset * drift);
    // Runs from 0 to 1; the midpoint 0.5 gives 0.85 of the starting scale with the default limits.
    const float glow = 0.5f + 0.5f * std::sin(2.3f * s + m_Phase.y);
    t.SetLocalScale(m_Scale * (minScale + (maxScale - minScale) * glow));
}
