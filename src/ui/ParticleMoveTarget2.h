#pragma once
// The coin flight: a burst of coin particles that starts at a point (the result panel) and homes
// in on a target (the counter's coin icon). From the age homingDelay on, each particle steers
// towards the target; close to it, it glides in and disappears on arrival, and the first arrival
// of a flight fires OnCollisionEnter once (a flight none of whose coins arrives fires it when it
// ends). The effect's object switches itself off when the
// particle system has stopped. It sits on the particle system's object and only moves particles.
//
// Distances and speeds are in units of pixelsPerUnit screen pixels (the flight crosses the UI,
// whose world units are pixels): 0.3 units is the glide-in radius, 20 units/s the glide speed.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Text;
}

class ParticleMoveTarget2 : public engine::Component {
    SHARDLANDS_COMPONENT(ParticleMoveTarget2)
public:
    engine::UIEvent<> OnCollisionEnter;        // once per flight, when the first coin arrives
    float homingDelay = 0.2f;                  // age (s) from which a particle homes in
    float homingSpeed = 10.0f;                 // steering acceleration, units/s^2
    float pixelsPerUnit = 1.0f;                // screen pixels per unit of the flight's distances
    engine::Ref<engine::Text> count;           // "+ " and the count

    // A new flight: particle limit, label, start (world) and target (world).
    void StartEffect(int particleCount, int64_t count, const glm::vec3& start, const glm::vec3& target);
    void Steer(float deltaSeconds);            // one frame of homing (LateUpdate runs it)
    void EndFlight();                          // puts a flight away at once, without its arrival

    bool collisionStarted() const { return m_CollistionStart; }
    const glm::vec3& destination() const { return m_DesPos; }
    engine::ParticleSystem* particleSystem();  // the one on this object, found on first use
    const std::string& handlerName() const { return m_HandlerName; }   // the layout's "onCollisionEnter"

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void LateUpdate() override;

private:
    engine::Ref<engine::ParticleSystem> m_ParticleSystem;
    std::vector<engine::ParticleSystem::Particle> m_Particles;
    bool m_CollistionStart = false;
    glm::vec3 m_DesPos{0.0f};
    std::string m_HandlerName;
};
