#pragma once
// A rectangular mask: the drawing and the pointer hits of everything below it are cut to its own
// rect on screen (nested masks intersect). With `fade` (bottom, top, in the element's own units)
// what it shows fades out towards its lower and upper edges instead of ending at a hard line, as a
// scrolling list does at the rim of its window. It owns nothing; the tree walk reads its rect.
#include <glm/glm.hpp>

#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class RectMask2D : public Component {
    SHARDLANDS_COMPONENT(RectMask2D)
public:
    glm::vec2 fade{0.0f};      // bottom, top: how far inside the edge the content is whole (0: a hard cut)

    Rect screenRect() const;   // its rect in screen pixels (an empty rect without a RectTransform)
    glm::vec2 screenFade() const;  // `fade` in screen pixels
    void LoadFields(const SceneReader& reader) override;
};

}  // namespace engine
