#pragma once
// Draws every active root canvas onto a Canvas2D, lowest sort order first: each element's
// graphics in component order (tinted by the CanvasGroup alphas above and a pressed button's
// tint), UI particle effects (renderInCanvas), and RectMask2D clip rects pushed around each
// mask's children. It walks the tree fresh each frame and keeps nothing.
namespace engine {

class Canvas2D;

class UIRenderer {
public:
    static void DrawAll(Canvas2D& canvas);   // between the canvas's Begin and End
};

}  // namespace engine
