/*
 * Draws the meshes found under a UI element through the canvas, cut to one clip rect that Draw
 * works out first. Renderers are looked up again on each draw, so models can be added or removed
 * freely between frames.
 */
#include "engine/ui/UIModel.h"

#include "engine/render/Canvas2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UIModel::UIModel() { raycastTarget = false; }

std::shared_ptr<Material> UIModel::DefaultMaterial() {
    static std::shared_ptr<Material> material = Material::Create("Velomar/UnlitVertexColor");
    return material;
}

void UIModel::Draw(Canvas2D& canvas, const UIDrawState& state) {
    // Reset before the early return, so a model that is clipped away reports 0.
    m_Drawn = 0;
    Rect clip = state.clipped ? state.clip : canvas.currentClipRect();
    if (clipToRect) clip = Rect::Intersect(clip, rectTransform().screenRect());
    if (clip.empty()) return;
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled() || !r->mesh()) continue;
        std::shared_ptr<Material> m = r->sharedMaterial();
        if (!m) m = DefaultMaterial();
        canvas.DrawMeshInRect(*r->mesh(), *m, r->transform().localToWorldMatrix(), clip);
        ++m_Drawn;
    }
}

void UIModel::LoadFields(const SceneReader& r) {
    Graphic::LoadFields(r);
    // Read after the base class has loaded its fields, so a layout without this key ends up with
    // false.
    raycastTarget = r.Bool("raycastTarget", false);
    clipToRect = r.Bool("clipToRect", clipToRect);
}

SHARDLANDS_REGISTER_COMPONENT(UIModel)

}  // namespace engine
