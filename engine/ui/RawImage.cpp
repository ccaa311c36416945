/*
 * Draws the texture over the element's rect as a screen quad, in the colour tinted by the draw
 * state. In scene data uvRect is x, y, width, height, not two corners.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Canvas2D.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIQuad.h"

namespace engine {

void RawImage::Draw(Canvas2D& canvas, const UIDrawState& state) {
    RectTransform& rt = rectTransform();
    canvas.DrawQuad(ScreenQuad(rt, rt.rect()), texture.get(), UvQuad(uvRect), Tinted(state));
}

void RawImage::LoadFields(const SceneReader& r) {
    Graphic::LoadFields(r);
    const glm::vec4 uv = r.Vec4("uvRect", {uvRect.x, uvRect.y, uvRect.width, uvRect.height});
    uvRect = {uv.x, uv.y, uv.z, uv.w};
}

SHARDLANDS_REGISTER_COMPONENT(RawImage)

}  // namespace engine
