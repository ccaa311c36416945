#pragma once
// The settings of a UI particle effect, written in a layout: when it wakes it puts a particle
// system on its object (or takes the one there) and gives it a one-shot burst drawn by the canvas
// (renderInCanvas), with sizes and speeds in the UI's pixels. The coin flight and the touch marker
// use it. It only configures; the particle system does the rest.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

class UIParticleBurst : public engine::Component {
    SHARDLANDS_COMPONENT(UIParticleBurst)
public:
    int count = 15;                    // particles in the burst at time 0
    float duration = 2.0f;             // seconds the effect plays
    glm::vec2 lifetime{1.5f, 2.0f};    // seconds, min and max
    glm::vec2 speed{300.0f, 600.0f};   // pixels per second
    glm::vec2 size{40.0f, 56.0f};      // pixels
    glm::vec4 color{1.0f, 0.8f, 0.2f, 1.0f};
    float gravity = 0.0f;              // multiples of 9.81 px/s^2 downwards
    bool fadeOut = true;               // alpha falls to 0 over the last quarter of a life

    engine::ParticleSystem* Apply();   // configures (and adds if needed) the system; returns it

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Awake() override { Apply(); }
};
