/*
 * Turns rects into corner arrays whose orders match, so corner i of the screen quad takes corner i
 * of the uv quad.
 */
#include "engine/ui/UIQuad.h"

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::array<glm::vec2, 4> ScreenQuad(const RectTransform& rect, const Rect& l) {
    const glm::mat4 m = rect.transform().localToWorldMatrix();
    auto w = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    // Corners are transformed one by one, so a rotated or scaled element gives a correctly turned
    // quad.
    return {w(l.xMin(), l.yMin()), w(l.xMax(), l.yMin()), w(l.xMax(), l.yMax()), w(l.xMin(), l.yMax())};
}

std::array<glm::vec2, 4> UvQuad(const Rect& uv) {
    return {glm::vec2(uv.xMin(), uv.yMin()), glm::vec2(uv.xMax(), uv.yMin()), glm::vec2(uv.xMax(), uv.yMax()),
            glm::vec2(uv.xMin(), uv.yMax())};
}

}  // namespace engine
