#pragma once
// A screen-space overlay canvas: the root of a tree of UI elements drawn over the 3D scene, in
// ascending sort order (a higher sortOrder is drawn later and hit first). Each layout pass it sizes
// its own rect to the screen divided by its scale factor (from a CanvasScaler beside it, else 1),
// puts its pivot at the screen centre and scales by the factor, so its descendants' world
// coordinates are screen pixels. It sits on a root object; it owns nothing but its settings and
// must not be nested (a Canvas below another one is treated as a plain element).
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
    SHARDLANDS_COMPONENT(Canvas)
public:
    int sortOrder = 0;

    float scaleFactor() const { return m_ScaleFactor; }
    RectTransform& rectTransform();                              // added on first use when missing
    void LayoutRoot(int screenWidth, int screenHeight);          // sizes and places the canvas rect
    bool isRootCanvas() const;                                   // not below another canvas

    // Every enabled root canvas on an active object, lowest sort order first (ties: hierarchy order).
    static std::vector<Canvas*> ActiveCanvases();

    void LoadFields(const SceneReader& reader) override;

private:
    float m_ScaleFactor = 1.0f;
};

}  // namespace engine
