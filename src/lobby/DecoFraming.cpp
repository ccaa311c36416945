#include "src/lobby/DecoFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"

bool DecoFraming::Bounds(const engine::Object& target, glm::vec3& centre, glm::vec3& extents) {
    bool any = false;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (auto* r : const_cast<engine::Object&>(target).GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Bounds b = r->bounds();
        if (b.extents == glm::vec3(0.0f)) continue;
        const glm::vec3 bLo = b.center - b.extents, bHi = b.center + b.extents;
        lo = any ? glm::min(lo, bLo) : bLo;
        hi = any ? glm::max(hi, bHi) : bHi;
        any = true;
    }
    if (!any) return false;
    centre = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
    return true;
}

glm::vec3 DecoFraming::Position(const glm::vec3& centre, const glm::vec3& extents, const glm::vec3& forward, const glm::vec3& up,
                                float fieldOfView, float aspect, float minDistance) {
    constexpr float kMargin = 1.35f;       // the object fills about three quarters of the width
    constexpr float kRaise = 0.18f;        // the object's centre sits 18% of the height above the middle
    const float radius = glm::length(extents);
    const float halfV = glm::radians(fieldOfView) * 0.5f;
    const float halfH = std::atan(std::tan(halfV) * aspect);
    const float halfAngle = std::min(halfV, halfH);
    const float distance = std::max(minDistance, radius * kMargin / std::sin(halfAngle));
    const glm::vec3 f = glm::normalize(forward);
    const float screenHeight = 2.0f * distance * std::tan(halfV);
    return centre - f * distance - glm::normalize(up) * (kRaise * screenHeight);
}
