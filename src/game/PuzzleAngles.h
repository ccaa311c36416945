#pragma once
// The completion test of a puzzle: the body's pitch and yaw both back within CompletionTolerance
// degrees of zero (read back in [0, 360), so also at 356.5 and above); the roll is free. Pure
// functions; the play screen and the preview call them with the body's local Euler angles.
#include <glm/glm.hpp>

class PuzzleAngles {
public:
    static constexpr float CompletionTolerance = 3.5f;  // tolerance in degrees

    static bool AnglePasses(float degrees);          // |a| <= 3.5, or 356.5 <= a <= 363.5
    static bool IsSolved(glm::vec3 localEuler);      // x and y pass; z is ignored
    static float Signed(float degrees);              // the same angle in (-180, 180]
};
