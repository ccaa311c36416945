#pragma once
// The base of everything a canvas draws: a colour (tint), whether it takes pointer hits
// (raycastTarget), how to draw itself into its rect on a Canvas2D, and the preferred size it offers
// to layout groups. A graphic needs a RectTransform on its object (added on first use). It draws
// only through the canvas it is handed; it never walks the tree (UIRenderer does that).
#include <glm/glm.hpp>

#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas2D;
class RectTransform;

// What the tree walk has gathered for one element: the product of the CanvasGroup alphas above it
// and the clip rect of the RectMask2Ds above it (screen pixels), if any.
struct UIDrawState {
    float alpha = 1.0f;
    glm::vec4 multiply{1.0f};  // a pressed or disabled button's tint on its target graphic
    bool clipped = false;
    Rect clip;
};

class Graphic : public Component {
public:
    static constexpr const char* kTypeName = "Graphic";
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    virtual void Draw(Canvas2D& canvas, const UIDrawState& state);   // default: nothing
    virtual bool HitTest(glm::vec2 screenPoint) const;               // default: inside the rect
    virtual glm::vec2 PreferredSize() const { return {-1.0f, -1.0f}; }  // < 0: no preference on that axis
    void CrossFadeAlpha(float alpha);                                // sets the colour's alpha

    void LoadFields(const SceneReader& reader) override;

protected:
    glm::vec4 Tinted(const UIDrawState& state) const {
        return glm::vec4(color.r, color.g, color.b, color.a * state.alpha) * state.multiply;
    }
};

}  // namespace engine
