#pragma once
// The layout pass and the preferred-size rules shared by layout groups and fitters. Each pass
// sizes every root canvas to the screen, then walks its active elements top down: an element's
// fitter sets its size, its rect places it in its parent, and its layout group places its children
// before they are visited. The pass runs each frame before events and again before drawing; it
// changes rects only.
#include <glm/glm.hpp>

namespace engine {

class Object;
class RectTransform;

class UILayout {
public:
    static void Run(int screenWidth, int screenHeight);   // every active root canvas
    static void LayoutSubtree(Object& root);               // one element and everything below it
    // The size an element asks for: its LayoutElement, else its layout group, else its graphic's
    // content (a text wrapped at `widthHint` when that is > 0), else its current size.
    static glm::vec2 PreferredSize(const RectTransform& element, float widthHint = -1.0f);
};

}  // namespace engine
