/*
 * Derives a canvas scale factor from the screen and reference sizes.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneFile.h"

namespace engine {

float CanvasScaler::ScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    // The logarithms below need positive ratios; a size without area gives the neutral factor.
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logW = std::log(screen.x / reference.x);
    const float logH = std::log(screen.y / reference.y);
    // A 1080 x 3840 screen against 1080 x 1920 has ratios 1 and 2; match 0.5 gives their geometric
    // mean, about 1.41, not 1.5.
    return std::exp(logW + (logH - logW) * m);
}

float CanvasScaler::ScaleFactorFor(int w, int h) const {
    return ScaleFactor({static_cast<float>(w), static_cast<float>(h)}, referenceResolution, matchWidthOrHeight);
}

void CanvasScaler::LoadFields(const SceneReader& r) {
    referenceResolution = r.Vec2("referenceResolution", referenceResolution);
    matchWidthOrHeight = r.Float("matchWidthOrHeight", matchWidthOrHeight);
}

SHARDLANDS_REGISTER_COMPONENT(CanvasScaler)

}  // namespace engine
