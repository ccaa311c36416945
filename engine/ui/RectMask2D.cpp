/*
 * Gives the mask's rect and fade in screen pixels, both worked out from the element's
 * RectTransform at each call.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect RectMask2D::screenRect() const {
    if (RectTransform* r = RectTransform::Of(gameObject())) return r->screenRect();
    return {};
}

glm::vec2 RectMask2D::screenFade() const {
    RectTransform* r = RectTransform::Of(gameObject());
    if (!r || r->rect().height <= 0.0f) return glm::vec2(0.0f);
    // A rect 200 units high that covers 400 pixels gives 2, so a fade of 10 becomes 20 pixels.
    const float scale = r->screenRect().height / r->rect().height;  // the canvas's scale on this element
    return glm::max(fade, glm::vec2(0.0f)) * scale;
}

void RectMask2D::LoadFields(const SceneReader& reader) { fade = reader.Vec2("fade", fade); }

SHARDLANDS_REGISTER_COMPONENT(RectMask2D)

}  // namespace engine
