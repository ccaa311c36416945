#include "src/ui/UIBackdropBlur.h"

#include "engine/render/Canvas2D.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"

void UIBackdropBlur::Draw(engine::Canvas2D& canvas, const engine::UIDrawState& state) {
    const glm::vec4 tint = Tinted(state);
    if (tint.a <= 0.0f) return;
    engine::Rect rect = rectTransform().screenRect();
    if (state.clipped) rect = engine::Rect::Intersect(rect, state.clip);
    // The blur's strength follows the fade of the groups above, so a popup fading in frosts in.
    canvas.DrawFrostedBackdrop(rect, amount * state.alpha, tint);
}

void UIBackdropBlur::LoadFields(const engine::SceneReader& reader) {
    Graphic::LoadFields(reader);
    amount = reader.Float("amount", amount);
}

SHARDLANDS_REGISTER_COMPONENT(UIBackdropBlur)
