#pragma once
// The burst of confetti and sparks that the play screen plays when the picture is solved: a
// ParticleSystem drawn in the UI canvas, set up once on the burst's object (a point in the middle
// of the screen) and fired with Play. No emission of its own until played, and no loop.
//
// Sits on an object of the play screen's layout and owns nothing but its settings; the particle
// system is a sibling component on the same object.
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

class UISuccessBurst : public engine::Component {
    SHARDLANDS_COMPONENT(UISuccessBurst)
public:
    int count = 90;          // particles of the one burst
    float speed = 900.0f;    // fastest start speed, canvas pixels per second

    engine::ParticleSystem* particleSystem();   // the configured system on this object (made on first use)
    static void Configure(engine::ParticleSystem& system, int count, float speed);

    void LoadFields(const engine::SceneReader& reader) override;  // "count", "speed"

protected:
    void Awake() override;
};
