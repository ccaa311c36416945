#pragma once
// A 3D model shown inside a UI element: every enabled MeshRenderer on its object and below it is
// drawn through Canvas2D::DrawMeshInRect at the renderer's world matrix (UI world units are screen
// pixels, larger z is farther), cut by the RectMask2Ds above (a card's copy of its picture
// disappears at the list's edges) and, with clipToRect, by its own rect. Those renderers belong to
// the UI: keep them on a layer that no camera draws. It draws what it finds; it owns nothing.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Material;

class UIModel : public Graphic {
    SHARDLANDS_COMPONENT(UIModel)
public:
    UIModel();
    bool clipToRect = false;

    void Draw(Canvas2D& canvas, const UIDrawState& state) override;
    int drawnLastFrame() const { return m_Drawn; }   // meshes handed to the canvas in the last draw
    static std::shared_ptr<Material> DefaultMaterial();  // unlit vertex colours
    void LoadFields(const SceneReader& reader) override;

private:
    int m_Drawn = 0;
};

}  // namespace engine
