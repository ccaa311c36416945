#pragma once
// The frosted background behind a popup: it blurs everything drawn before it (the 3D scene and
// the screens beneath) inside its rect and lays its colour over the blur to dim it, so the popup
// stands out from a soft copy of the screen it covers. It takes pointer hits like any graphic, so the screen beneath
// cannot be touched through it. A graphic; it draws only through the canvas it is handed.
#include "engine/ui/Graphic.h"

class UIBackdropBlur : public engine::Graphic {
    SHARDLANDS_COMPONENT(UIBackdropBlur)
public:
    float amount = 1.0f;    // 0..1 of the blur's reach

    void Draw(engine::Canvas2D& canvas, const engine::UIDrawState& state) override;
    void LoadFields(const engine::SceneReader& reader) override;   // "amount" and the graphic's fields
};
