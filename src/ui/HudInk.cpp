#include "src/ui/HudInk.h"

#include <algorithm>
#include <cmath>

namespace HudInk {

namespace {
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
const glm::vec3 kWhite{1.0f};
const glm::vec3 kNavy{0.078f, 0.102f, 0.180f};   // the darkest ink the game's texts use
}  // namespace

float Luminance(const glm::vec3& c) {
    const glm::vec3 s = glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f));
    return 0.2126f * Linear(s.r) + 0.7152f * Linear(s.g) + 0.0722f * Linear(s.b);
}

float Contrast(const glm::vec3& a, const glm::vec3& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec4 Readable(const glm::vec4& ink, const glm::vec3& ground, float minimum) {
    const glm::vec3 colour(ink);
    if (Contrast(colour, ground) >= minimum) return ink;
    const glm::vec3 toward = Contrast(kWhite, ground) >= Contrast(kNavy, ground) ? kWhite : kNavy;
    for (int step = 1; step <= 50; ++step) {
        const glm::vec3 mixed = glm::mix(colour, toward, static_cast<float>(step) / 50.0f);
        if (Contrast(mixed, ground) >= minimum) return {mixed, ink.a};
    }
    return {toward, ink.a};
}

}  // namespace HudInk
