/*
 * Supplies the defaults that drawable elements share: drawing nothing, testing hits against the
 * rect, and loading colour and raycastTarget with their current values as fallback.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Adds the RectTransform when it is missing, so even this const call can change the object.
RectTransform& Graphic::rectTransform() const {
    RectTransform* r = gameObject().GetComponent<RectTransform>();
    if (!r) r = gameObject().AddComponent<RectTransform>();
    return *r;
}

void Graphic::Draw(Canvas2D&, const UIDrawState&) {}

bool Graphic::HitTest(glm::vec2 p) const { return rectTransform().ContainsScreenPoint(p); }

void Graphic::CrossFadeAlpha(float alpha) { color.a = alpha; }

void Graphic::LoadFields(const SceneReader& r) {
    color = r.Vec4("color", color);
    raycastTarget = r.Bool("raycastTarget", raycastTarget);
}

}  // namespace engine
