#include "src/ui/ParticleMoveTarget2.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweenAnimation.h"

engine::ParticleSystem* ParticleMoveTarget2::particleSystem() {
    if (!m_ParticleSystem) m_ParticleSystem = engine::Ref<engine::ParticleSystem>(gameObject().GetComponent<engine::ParticleSystem>());
    return m_ParticleSystem.get();
}

void ParticleMoveTarget2::StartEffect(int particleCount, int64_t coinCount, const glm::vec3& start, const glm::vec3& target) {
    engine::ParticleSystem* ps = particleSystem();
    if (ps) ps->maxParticles = particleCount;
    // Steer switches the object off at the end of a flight; going off and then on gives a fresh
    // activation even when the previous flight is still running.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    m_CollistionStart = false;
    if (ps) ps->Play();
    for (auto* animation : gameObject().GetComponentsInChildren<engine::UITweenAnimation>(true))
        if (&animation->gameObject() != &gameObject()) animation->PlayForward();
    if (count) count->SetText("+ " + std::to_string(coinCount));
    transform().SetPosition(start);
    m_DesPos = target;
}

void ParticleMoveTarget2::LateUpdate() { Steer(engine::Engine::Current().time().deltaTime); }

void ParticleMoveTarget2::Steer(float dt) {
    engine::ParticleSystem* ps = particleSystem();
    if (!ps) return;
    // The buffer only grows, so it can hold more entries than there are living particles; the loop
    // and the write-back therefore go by alive, not by its size.
    if (static_cast<int>(m_Particles.size()) < ps->maxParticles) m_Particles.assign(static_cast<size_t>(ps->maxParticles), {});
    const int alive = ps->GetParticles(m_Particles);
    const glm::vec3 effect = transform().position();
    const float unit = pixelsPerUnit;
    for (int i = 0; i < alive; ++i) {
        engine::ParticleSystem::Particle& p = m_Particles[static_cast<size_t>(i)];
        const float age = p.startLifetime - p.remainingLifetime;
        if (age < homingDelay) continue;  // young coins fly as the burst threw them
        // Particle positions are taken as offsets from the effect's position, while the target is
        // in world space.
        const glm::vec3 world = p.position + effect;
        const glm::vec3 toTarget = m_DesPos - world;
        const float distance = glm::length(toTarget);
        if (distance > 0.3f * unit) {
            // With homingSpeed 10, one pixel per unit and a 0.02 s frame, this adds 0.2 to the
            // velocity towards the target. The distance is above the glide radius here, so the
            // division is by a non-zero length.
            p.velocity += toTarget / distance * homingSpeed * unit * dt;
            continue;
        }
        p.angularVelocity = 0.0f;
        p.velocity = glm::vec3(0.0f);
        const glm::vec3 goal = m_DesPos - effect;
        const glm::vec3 rest = goal - p.position;
        const float step = 20.0f * unit * dt;
        const float left = glm::length(rest);
        // With 100 pixels per unit and a 0.01 s frame the step is 20, so a coin 30 away moves to
        // 10 away and lands on the next frame. Taking the goal when left <= step prevents
        // overshooting and also covers left being 0, which would otherwise be divided by.
        p.position = left <= step ? goal : p.position + rest / left * step;
        if (glm::length(m_DesPos - (p.position + effect)) <= 0.0001f * unit) {
            p.remainingLifetime = 0.0f;
            // Without a listener the flag stays false, so collisionStarted() does not report an
            // arrival that nobody was told about.
            if (!m_CollistionStart && OnCollisionEnter.listenerCount() > 0) {
                m_CollistionStart = true;
                OnCollisionEnter.Invoke();
            }
        }
    }
    ps->SetParticles(m_Particles, alive);
    if (!ps->isPlaying()) {
        // A flight whose coins all faded out on the way still delivers them: its end stands for
        // the arrival, so the counter is never left short.
        if (!m_CollistionStart && OnCollisionEnter.listenerCount() > 0) {
            m_CollistionStart = true;
            OnCollisionEnter.Invoke();
        }
        gameObject().SetActive(false);
    }
}

void ParticleMoveTarget2::EndFlight() {
    if (engine::ParticleSystem* ps = particleSystem()) ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    m_CollistionStart = true;   // nothing arrives from a flight that was put away
    gameObject().SetActive(false);
}

void ParticleMoveTarget2::LoadFields(const engine::SceneReader& reader) {
    homingDelay = reader.Float("homingDelay", homingDelay);
    homingSpeed = reader.Float("homingSpeed", homingSpeed);
    pixelsPerUnit = reader.Float("pixelsPerUnit", pixelsPerUnit);
    engine::ReadComponentField(reader, "count", count);
    m_HandlerName = reader.String("onCollisionEnter", "");
}

SHARDLANDS_REGISTER_COMPONENT(ParticleMoveTarget2)
