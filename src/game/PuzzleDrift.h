#pragma once
// Keeps the bodies of a picture turning slowly on their own: each frame every unlocked body turns
// about one fixed axis in the screen's plane, so the player lines the picture up against the
// drift and a body left alone wanders off again. The drift does not coast and does not care
// whether a finger is down; the play screen enables it with the arc-ball and disables it when the
// picture is solved.
//
// Added (disabled) to the model root by the play screen, which the root owns; it turns only the
// bodies PuzzleBodies::Of names, never the pieces.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class PuzzleDrift : public engine::Component {
    SHARDLANDS_COMPONENT(PuzzleDrift)
public:
    static constexpr float kDegreesPerSecond = 6.0f;

    glm::vec3 axis{0.0f, 1.0f, 0.0f};         // world axis of the drift, unit length
    float degreesPerSecond = kDegreesPerSecond;

    // The axis in the screen's plane at `degrees` from the vertical (0 turns about world up).
    static glm::vec3 AxisAt(float degrees);
    void Step(float dt);                      // turns every unlocked body by degreesPerSecond x dt

protected:
    void Update() override;
};
