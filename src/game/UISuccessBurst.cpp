/*
 * Builds a one-shot particle effect on the component's own object and hands it out for others to
 * play. Awake and any earlier caller go through the same accessor, so whichever comes first
 * creates the system and later calls return that one. The loaded count and speed take effect only
 * at that creation.
 */
#include "src/game/UISuccessBurst.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

void UISuccessBurst::Configure(engine::ParticleSystem& ps, int count, float speed) {
    ps.renderInCanvas = true;
    ps.looping = false;
    ps.playOnAwake = false;
    ps.duration = 1.6f;
    ps.rateOverTime = 0.0f;
    // With a rate of zero, this burst at time 0 is the whole emission; the particle limit equals
    // its size so that all of it fits.
    ps.bursts = {{0.0f, count}};
    ps.maxParticles = count;
    ps.shape = engine::ParticleSystem::Shape::Circle;
    ps.shapeRadius = 60.0f;
    ps.startLifetime = {0.9f, 1.5f};
    // With the default speed of 900 the pieces start at 315 to 900, which spreads them out instead
    // of forming a ring.
    ps.startSpeed = {speed * 0.35f, speed};
    ps.startSize = {30.0f, 60.0f};
    ps.startRotation = {0.0f, 360.0f};
    ps.startAngularVelocity = {-360.0f, 360.0f};
    ps.gravityModifier = 90.0f;   // canvas pixels: the pieces fall back like paper
    // Warm golds to soft pinks and sky blues: the picture's frame of celebration.
    ps.startColor = {{1.0f, 0.55f, 0.35f, 1.0f}, {0.55f, 0.85f, 1.0f, 1.0f}};
    // Pieces stay opaque for 70% of their life and then fade out: one that lives 1 s starts to
    // fade at 0.7 s.
    ps.colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {0.7f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    ps.sizeOverLifetime = {{0.0f, 0.6f}, {0.2f, 1.0f}, {1.0f, 0.7f}};
}

engine::ParticleSystem* UISuccessBurst::particleSystem() {
    // A system already on the object is returned with its own settings; Configure is applied only
    // to one added here.
    engine::ParticleSystem* ps = gameObject().GetComponent<engine::ParticleSystem>();
    if (!ps) {
        ps = gameObject().AddComponent<engine::ParticleSystem>();
        Configure(*ps, count, speed);
    }
    return ps;
}

void UISuccessBurst::LoadFields(const engine::SceneReader& reader) {
    count = reader.Int("count", count);
    speed = reader.Float("speed", speed);
}

void UISuccessBurst::Awake() { particleSystem(); }

SHARDLANDS_REGISTER_COMPONENT(UISuccessBurst)
