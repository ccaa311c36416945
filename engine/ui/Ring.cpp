#include "engine/ui/Ring.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas2D.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIQuad.h"

namespace engine {

void Ring::Draw(Canvas2D& canvas, const UIDrawState& state) {
    const float share = std::clamp(fill, 0.0f, 1.0f);
    if (share <= 0.0f) return;
    RectTransform& rt = rectTransform();
    const Rect r = rt.rect();
    const glm::vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const float outer = std::min(r.width, r.height) * 0.5f;
    const float inner = std::max(0.0f, outer - thickness);
    const glm::mat4 m = rt.transform().localToWorldMatrix();
    auto at = [&](float radius, float angle) {
        // Clockwise from the top: angle 0 is twelve o'clock.
        const glm::vec2 local = centre + radius * glm::vec2(std::sin(angle), std::cos(angle));
        return glm::vec2(m * glm::vec4(local, 0.0f, 1.0f));
    };
    constexpr int kFullCircle = 72;
    const int segments = std::max(1, static_cast<int>(std::ceil(share * kFullCircle)));
    const float sweep = share * 2.0f * 3.14159265f;
    const glm::vec4 tint = Tinted(state);
    const auto uv = UvQuad({0, 0, 1, 1});
    for (int i = 0; i < segments; ++i) {
        const float a0 = sweep * static_cast<float>(i) / segments, a1 = sweep * static_cast<float>(i + 1) / segments;
        canvas.DrawQuad({at(inner, a0), at(outer, a0), at(outer, a1), at(inner, a1)}, nullptr, uv, tint);
    }
}

void Ring::LoadFields(const SceneReader& r) {
    Graphic::LoadFields(r);
    raycastTarget = r.Bool("raycastTarget", false);
    fill = r.Float("fill", fill);
    thickness = r.Float("thickness", thickness);
}

SHARDLANDS_REGISTER_COMPONENT(Ring)

}  // namespace engine
