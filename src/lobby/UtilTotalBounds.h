#pragma once
// Measures how tall an object is, once, when it starts: the distance from its position to the top
// corner of the meshes below it, so a speech bubble can sit just over it. Placed by the land
// controller on the prince and every decoration. It measures only; it never moves anything.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class UtilTotalBounds : public engine::Component {
    SHARDLANDS_COMPONENT(UtilTotalBounds)
public:
    glm::vec3 GetHeight() const;        // world position + world up x the measured height
    float height() const { return m_Height; }
    void Measure();                     // measures now (Start does it once)

protected:
    void Start() override { Measure(); }

private:
    float m_Height = 0.0f;
};
