/*
 * Turns the fields read from a layout into the settings of a particle system on the same object.
 * LoadFields reads the values and makes sure a system exists; Apply, run on waking, writes the
 * settings over those the system had. A field changed later reaches the system only through
 * another Apply.
 */
#include "src/ui/UIParticleBurst.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

engine::ParticleSystem* UIParticleBurst::Apply() {
    auto* ps = gameObject().GetComponent<engine::ParticleSystem>();
    if (!ps) ps = gameObject().AddComponent<engine::ParticleSystem>();
    ps->renderInCanvas = true;
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = duration;
    // With no steady rate, the particles come from the one burst at time 0.
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, count}};
    ps->startLifetime = {lifetime.x, lifetime.y};
    ps->startSpeed = {speed.x, speed.y};
    ps->startSize = {size.x, size.y};
    ps->startColor.min = ps->startColor.max = color;
    ps->gravityModifier = gravity;
    ps->shape = engine::ParticleSystem::Shape::Circle;
    ps->shapeRadius = 10.0f;
    ps->simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    // Cleared first so that a second Apply with fadeOut off drops the earlier keys. Key times are
    // fractions of a life: for 2 s, alpha holds until 1.5 s.
    ps->colorOverLifetime.clear();
    if (fadeOut) ps->colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {0.75f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    return ps;
}

void UIParticleBurst::LoadFields(const engine::SceneReader& reader) {
    count = reader.Int("count", count);
    duration = reader.Float("duration", duration);
    lifetime = reader.Vec2("lifetime", lifetime);
    speed = reader.Vec2("speed", speed);
    size = reader.Vec2("size", size);
    color = reader.Vec4("color", color);
    gravity = reader.Float("gravity", gravity);
    fadeOut = reader.Bool("fadeOut", fadeOut);
    // The system exists as soon as the file is read, so other elements can refer to it.
    if (!reader.object().GetComponent<engine::ParticleSystem>()) reader.object().AddComponent<engine::ParticleSystem>();
}

SHARDLANDS_REGISTER_COMPONENT(UIParticleBurst)
