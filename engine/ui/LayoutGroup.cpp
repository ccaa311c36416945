/*
 * Measures and places the children of a row or column with one piece of code, where main is the
 * axis they follow (0 for x, 1 for y) and cross the other. LayoutChildren picks who takes part,
 * for both PreferredSize and SetLayout. SetLayout first gathers all sizes, since the alignment
 * needs their total, then walks the children and writes their anchors, sizes and positions. The
 * size rules in the two methods must stay in step, or a group asks for a different length than it
 * fills.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace engine {

namespace {
// The absolute value keeps a mirrored child, with a negative scale, from taking negative room.
float ScaleAlong(const RectTransform& r, int axis) { return std::abs(r.gameObject().transform().localScale()[axis]); }
}  // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& child : gameObject().children()) {
        if (!child->activeSelf() || child->isDestroying()) continue;
        RectTransform* r = RectTransform::Of(*child);
        if (!r) continue;
        // A disabled LayoutElement has no say here, so its child is still laid out.
        if (auto* e = child->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(r);
    }
    return out;
}

glm::vec2 LayoutGroup::PreferredSize() const {
    const int main = vertical() ? 1 : 0, cross = 1 - main;
    const bool controlCross = vertical() ? childControlWidth : childControlHeight;
    const bool controlMain = vertical() ? childControlHeight : childControlWidth;
    glm::vec2 total(0.0f);
    const auto children = LayoutChildren();
    const bool scaleMain = vertical() ? childScaleHeight : childScaleWidth;
    RectTransform* self = RectTransform::Of(gameObject());
    // A column that controls widths measures its children at this width, as their height may
    // depend on it. The result therefore relies on the element's current width.
    const float innerWidth = self ? self->size().x - padding.x - padding.y : -1.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        const glm::vec2 own = children[i]->size();
        const glm::vec2 pref = UILayout::PreferredSize(*children[i], vertical() && childControlWidth ? innerWidth : -1.0f);
        const float mainSize = (controlMain ? pref[main] : own[main]) * (scaleMain ? ScaleAlong(*children[i], main) : 1.0f);
        const float crossSize = controlCross ? pref[cross] : own[cross];
        // Spacing goes between children only, so the first adds none. Across the axis the largest
        // child counts.
        total[main] += mainSize + (i > 0 ? spacing : 0.0f);
        total[cross] = std::max(total[cross], crossSize);
    }
    total.x += padding.x + padding.y;
    total.y += padding.z + padding.w;
    return total;
}

void LayoutGroup::SetLayout() {
    RectTransform* self = RectTransform::Of(gameObject());
    if (!self) return;
    const Rect r = self->rect();
    const bool v = vertical();
    const int main = v ? 1 : 0, cross = 1 - main;
    const glm::vec2 inner{r.width - padding.x - padding.y, r.height - padding.z - padding.w};
    const bool controlCross = v ? childControlWidth : childControlHeight;
    const bool controlMain = v ? childControlHeight : childControlWidth;
    const bool expandCross = v ? childForceExpandWidth : childForceExpandHeight;
    const int a = static_cast<int>(childAlignment);
    // The anchor's index runs row by row, three to a row: 5 gives column 2 and row 1, so alignX is
    // 1 and alignY is 0.5. The division by 3 must stay an integer one.
    const float alignX = (a % 3) * 0.5f, alignY = (a / 3) * 0.5f;  // 0 = left / upper
    const float alignMain = v ? alignY : alignX, alignCross = v ? alignX : alignY;

    const auto children = LayoutChildren();
    const bool scaleMain = v ? childScaleHeight : childScaleWidth;
    std::vector<glm::vec2> sizes;
    std::vector<float> room;  // each child's length along the axis, scaled when asked
    float used = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        glm::vec2 s = children[i]->size();
        const glm::vec2 pref = UILayout::PreferredSize(*children[i], v && controlCross ? inner.x : -1.0f);
        if (controlMain) s[main] = pref[main];
        // Without expansion a child gets its preferred size, but no more than the inner size.
        if (controlCross) s[cross] = expandCross ? inner[cross] : std::min(pref[cross], inner[cross]);
        sizes.push_back(s);
        room.push_back(s[main] * (scaleMain ? ScaleAlong(*children[i], main) : 1.0f));
        // Three rooms of 50 with spacing 10 make 170. Of an inner length of 300 that leaves 130,
        // so centred children start at 65. When the children overflow, the start stays at 0.
        used += room.back() + (i > 0 ? spacing : 0.0f);
    }
    // Distance from the top-left inner corner, along the axis (down or right) and across it.
    float along = std::max(0.0f, inner[main] - used) * alignMain;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        const glm::vec2 s = sizes[i];
        // Not held at zero: a child of 140 centred in 100 starts at -20 and sticks out equally on
        // both sides.
        const float acrossOffset = (inner[cross] - s[cross]) * alignCross;
        glm::vec2 topLeft;  // of the child, from the element's top-left corner, x right and y down
        topLeft[main] = along;
        topLeft[cross] = acrossOffset;
        topLeft.x += padding.x;
        topLeft.y += padding.z;
        // The pivot sits where the scaled child's own pivot falls inside its room.
        glm::vec2 extent = s;
        extent[main] = room[i];
        // Both anchors in one point make sizeDelta the whole size, whatever the child's anchors
        // were before.
        c.anchorMin = c.anchorMax = {0.0f, 1.0f};
        c.sizeDelta = s;
        // Offsets were counted downwards but y points up, hence the minus. With padding 10 left
        // and 20 top, a first child of 100 by 40 with a centred pivot lands at (60, -40).
        c.anchoredPosition = {topLeft.x + extent.x * c.pivot.x, -(topLeft.y + extent.y * (1.0f - c.pivot.y))};
        c.Apply();
        along += room[i] + spacing;
    }
}

void LayoutGroup::LoadFields(const SceneReader& r) {
    padding = r.Vec4("padding", padding);
    spacing = r.Float("spacing", spacing);
    if (r.Has("childAlignment") && !Text::ParseAnchor(r.String("childAlignment"), childAlignment))
        r.Fail("unknown childAlignment \"" + r.String("childAlignment") + "\"");
    childControlWidth = r.Bool("childControlWidth", childControlWidth);
    childControlHeight = r.Bool("childControlHeight", childControlHeight);
    childForceExpandWidth = r.Bool("childForceExpandWidth", childForceExpandWidth);
    childForceExpandHeight = r.Bool("childForceExpandHeight", childForceExpandHeight);
    childScaleWidth = r.Bool("childScaleWidth", childScaleWidth);
    childScaleHeight = r.Bool("childScaleHeight", childScaleHeight);
}

SHARDLANDS_REGISTER_COMPONENT(VerticalLayoutGroup)
SHARDLANDS_REGISTER_COMPONENT(HorizontalLayoutGroup)

}  // namespace engine
