#pragma once
// Rotation conventions of the game: left-handed, +Y up, +Z forward (away from the viewer), +X
// right; Euler angles in degrees applied Z first, then X, then Y (R = Ry * Rx * Rz). Angles read
// back lie in [0, 360), and x lies in [0, 90] or [270, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& degrees);         // Ry * Rx * Rz
glm::vec3 EulerFromQuat(const glm::quat& rotation);        // each angle in [0, 360)
float NormalizeAngle(float degrees);                       // into [0, 360)
float DeltaAngle(float from, float to);                    // shortest signed difference in (-180, 180]
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});  // +Z along forward
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
glm::vec3 UnitAxis(const glm::vec3& axis);                  // normalised (as it is when it is unit)
float AngleBetween(const glm::vec3& a, const glm::vec3& b); // unsigned, degrees
inline float Lerp(float a, float b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }
float MoveTowards(float current, float target, float maxDelta);  // never overshoots

}  // namespace engine
