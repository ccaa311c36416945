/*
 * Recolours the text on its object each frame from Offset, so changing Offset over time moves the
 * highlight in and out.
 */
#include "src/ui/UIGradient2.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Text.h"

glm::vec4 UIGradient2::ColorAt(float offset) const {
    // Offset 0 gives the full highlight, 0.25 or -0.25 gives three quarters of it, and 1 or more
    // either way gives the base colour.
    const float band = std::clamp(1.0f - std::fabs(offset), 0.0f, 1.0f);
    return glm::vec4(glm::mix(glm::vec3(baseColor), glm::vec3(highlight), band), baseColor.a);
}

void UIGradient2::LateUpdate() {
    if (auto* text = gameObject().GetComponent<engine::Text>()) {
        // The text keeps its own alpha, so a fade applied to it survives the recolouring.
        const float alpha = text->color.a;
        text->color = ColorAt(Offset);
        text->color.a = alpha;
    }
}

void UIGradient2::LoadFields(const engine::SceneReader& reader) {
    baseColor = reader.Vec4("baseColor", baseColor);
    highlight = reader.Vec4("highlight", highlight);
    Offset = reader.Float("offset", Offset);
}

SHARDLANDS_REGISTER_COMPONENT(UIGradient2)
