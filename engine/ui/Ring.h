#pragma once
// A ring in the middle of its rect (the rect's smaller side is its outer diameter), `thickness`
// canvas units wide, drawn clockwise from twelve o'clock over the `fill` share of the circle: a
// countdown that empties as `fill` goes from 1 to 0. A flat colour; takes no pointer hits unless
// asked.
#include "engine/ui/Graphic.h"

namespace engine {

class Ring : public Graphic {
    SHARDLANDS_COMPONENT(Ring)
public:
    Ring() { raycastTarget = false; }
    float fill = 1.0f;          // 0 .. 1 of the circle
    float thickness = 8.0f;

    void Draw(Canvas2D& canvas, const UIDrawState& state) override;
    void LoadFields(const SceneReader& reader) override;
};

}  // namespace engine
