#pragma once
// The walk over a canvas's elements shared by drawing and hit-testing: depth first in drawing
// order (parents before children, earlier siblings first), active objects only, carrying the
// CanvasGroup alpha, interactable and blocksRaycasts settings, the input receivers' switches and
// the RectMask2D clip rect from each element down to its children. It keeps no state between walks.
#include <functional>

#include "engine/render/Rect.h"

namespace engine {

class Object;
class Canvas;

struct UIElementState {
    float alpha = 1.0f;            // product of the group alphas above (and on) the element
    bool interactable = true;      // no group above says otherwise
    bool blocksRaycasts = true;    // no group above lets hits through
    bool receiving = true;         // the nearest input receiver above (if any) is on
    bool clipped = false;          // some RectMask2D above cuts it
    Rect clip;                     // the intersection of those masks, screen pixels
};

class UITree {
public:
    // Visits the element and everything below it; `visit` returns false to skip the element's children.
    // `after` (optional) runs when an element's children are done (masks pop there).
    static void Walk(Object& root, const std::function<bool(Object&, const UIElementState&)>& visit,
                     const std::function<void(Object&, const UIElementState&)>& after = nullptr);
    // The state of one element, gathered by walking up from it.
    static UIElementState StateOf(const Object& element);
};

}  // namespace engine
