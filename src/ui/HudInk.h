#pragma once
// The colour of a text that stands straight on a land's sky (the play timer, "Great!", the
// tutorial's message): the colour its layout gives when that reads well enough over the sky,
// otherwise the same ink taken lighter or darker until it does. Contrast is the ratio of relative
// luminances of sRGB colours, (L1 + 0.05) / (L2 + 0.05), as screen readers and style guides use.
#include <glm/glm.hpp>

namespace HudInk {

constexpr float kMinContrast = 4.5f;

float Luminance(const glm::vec3& srgb);                         // 0 black .. 1 white
float Contrast(const glm::vec3& a, const glm::vec3& b);         // 1 .. 21, either order
// `ink` itself when it reaches `minimum` over `ground`; else the first mix of it toward white or a
// deep navy (whichever reads better over that ground) that does. Alpha is kept.
glm::vec4 Readable(const glm::vec4& ink, const glm::vec3& ground, float minimum = kMinContrast);

}  // namespace HudInk
