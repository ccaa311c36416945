#pragma once
// A rectangular mask: the drawing and the pointer hits of everything below it are cut to its own
// rect on screen (nested masks intersect). It owns nothing; the tree walk reads its rect.
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class RectMask2D : public Component {
    SHARDLANDS_COMPONENT(RectMask2D)
public:
    Rect screenRect() const;  // its rect in screen pixels (an empty rect without a RectTransform)
};

}  // namespace engine
