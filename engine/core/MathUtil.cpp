#include "engine/core/MathUtil.h"

#include <cmath>

namespace engine {

glm::vec3 UnitAxis(const glm::vec3& axis) {
    // Most axes are unit already; normalising one gives back the same bits, so skip the root.
    return glm::dot(axis, axis) == 1.0f ? axis : glm::normalize(axis);
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), UnitAxis(axis)); }

glm::quat QuatFromEuler(const glm::vec3& d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

float NormalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;  // -tiny + 360 rounds to 360
    return a;
}

float DeltaAngle(float from, float to) {
    float d = NormalizeAngle(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // glm matrices are column-major: m[col][row]. With M = Ry Rx Rz:
    // M(1,2) = -sin x, M(0,2) = sin y cos x, M(2,2) = cos y cos x, M(1,0) = cos x sin z, M(1,1) = cos x cos z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll and yaw turn about the same axis; put it all in yaw.
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {NormalizeAngle(glm::degrees(x)), NormalizeAngle(glm::degrees(y)), NormalizeAngle(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward parallel to up: pick any right that is perpendicular.
        r = glm::cross(glm::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f) return 0.0f;
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / d, -1.0f, 1.0f)));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
