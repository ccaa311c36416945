#pragma once
// Circles its object around the world's origin about the world's up axis, 10 degrees a second (a
// full circle in 36 s), turning it with the circle so it keeps looking the same way relative to
// the centre. Placed on a camera or an object of a scene; it moves only its own object.
#include "engine/scene/Component.h"

class UtilTargetCamera : public engine::Component {
    SHARDLANDS_COMPONENT(UtilTargetCamera)
public:
    static constexpr float kDegreesPerSecond = 10.0f;
    void Orbit(float seconds);          // moves the object on by that much time

protected:
    void Update() override;
};
