#pragma once
// Measures a two-finger pinch and twist from this frame's touches, for the land view and the touch
// camera (the puzzle does not use it). The results are class-wide and recomputed by every
// Calculate(); callers calculate once per frame and then read them. It changes no input.
#include <glm/glm.hpp>

namespace engine {
class Input;
}

class UtilDetectTouchMovement {
public:
    static constexpr float pinchTurnRatio = 1.5707964f;  // multiplier of a non-zero twist delta
    static constexpr float minTurnAngle = 0.0f;          // a twist delta must exceed this to count
    static constexpr float pinchRatio = 1.0f;            // multiplier of a non-zero pinch delta
    static constexpr float minPinchDistance = 0.0f;      // a pinch delta must exceed this to count

    static float turnAngleDelta;      // degrees turned this frame (times pinchTurnRatio)
    static float turnAngle;           // degrees of the line from the first touch to the second
    static float pinchDistanceDelta;  // pixels the fingers moved apart this frame (times pinchRatio)
    static float pinchDistance;       // pixels between the two fingers

    static void Calculate();                             // from the running engine's touches
    static void Calculate(const engine::Input& input);   // from the given touches
    // Direction of the line from p1 to p2 in degrees, 0..360 counter-clockwise from +x.
    static float Angle(glm::vec2 p1, glm::vec2 p2);
};
