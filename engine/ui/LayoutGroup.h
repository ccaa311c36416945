#pragma once
// Places the active children of its element in a column (VerticalLayoutGroup) or a row
// (HorizontalLayoutGroup): inside the padding, one after the other with `spacing` between them,
// top to bottom or left to right, and aligned across by childAlignment. With childControlWidth /
// childControlHeight it also sets their sizes (their preferred size, or the whole inner size
// across the axis with childForceExpand); otherwise it keeps their sizes. Children it places are
// anchored at the top-left of the element. It offers its own preferred size (padding + children +
// spacing) to a ContentSizeFitter or to a group above. Children with an ignoring LayoutElement
// are left alone. With childScaleWidth / childScaleHeight a child takes the room of its scaled
// size along that axis (a row grown to 1.2 pushes its neighbours apart instead of covering them).
// Run by the layout pass; it changes only its children's rects.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
public:
    glm::vec4 padding{0.0f};  // left, right, top, bottom
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool childScaleWidth = false;
    bool childScaleHeight = false;

    virtual bool vertical() const = 0;
    void SetLayout();                      // places (and sizes) the children now
    glm::vec2 PreferredSize() const;       // what the children need, padding included
    std::vector<RectTransform*> LayoutChildren() const;

    void LoadFields(const SceneReader& reader) override;
};

class VerticalLayoutGroup : public LayoutGroup {
    SHARDLANDS_COMPONENT(VerticalLayoutGroup)
public:
    bool vertical() const override { return true; }
};

class HorizontalLayoutGroup : public LayoutGroup {
    SHARDLANDS_COMPONENT(HorizontalLayoutGroup)
public:
    bool vertical() const override { return false; }
};

}  // namespace engine
