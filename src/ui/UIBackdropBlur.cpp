#include "src/ui/UIBackdropBlur.h"

#include "engine/render/Canvas2D.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"

void UIBackdropBlur::Draw(engine::Canvas2D& canvas, const engine::UIDrawState& state) {
    if (state.alpha <= 0.0f) return;
    engine::Rect rect = rectTransform().screenRect();
    if (state.clipped) rect = engine::Rect::Intersect(rect, state.clip);
    // The blur covers the screen fully (a see-through blur would let sharp edges show), and its
    // strength follows the fade of the groups above, so a popup fading in frosts in. The colour
    // then dims it.
    canvas.DrawFrostedBackdrop(rect, amount * state.alpha, glm::vec4(1.0f, 1.0f, 1.0f, state.alpha));
    const glm::vec4 dim = Tinted(state);
    if (dim.a > 0.0f) canvas.DrawRect(rect, dim);
}

void UIBackdropBlur::LoadFields(const engine::SceneReader& reader) {
    Graphic::LoadFields(reader);
    amount = reader.Float("amount", amount);
}

SHARDLANDS_REGISTER_COMPONENT(UIBackdropBlur)
