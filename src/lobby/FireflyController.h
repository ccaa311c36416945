#pragma once
// A firefly of a land scene: it drifts in a small loop around the place the scene puts it and its
// light swells and fades, each firefly at its own pace and phase so a swarm never moves as one.
// It moves and scales only its own object, and only while its land is the one on screen.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class FireflyController : public engine::Component {
    SHARDLANDS_COMPONENT(FireflyController)
public:
    float drift = 0.35f;          // how far it strays from its place, in metres
    float speed = 1.0f;           // loops per second around its place, roughly
    float minScale = 0.55f;       // its light at the dimmest and at the brightest
    float maxScale = 1.15f;

    glm::vec3 home() const { return m_Home; }

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 m_Home{0.0f};
    glm::vec3 m_Scale{1.0f};
    glm::vec3 m_Phase{0.0f};
    float m_Pace = 1.0f;
    float m_Time = 0.0f;
};
