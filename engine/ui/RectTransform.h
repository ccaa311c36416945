#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle: anchors (fractions of
// the parent rect), a pivot (fraction of its own rect), the size beyond what the anchors span
// (sizeDelta) and the pivot's offset from the anchor point (anchoredPosition). It drives the x and
// y of its object's local position (z is left alone), so UI world coordinates are screen pixels
// once the canvas has placed its root. It sits on the object it lays out; the object owns it.
// It never changes its parent, its siblings or their sizes (layout groups and fitters do).
#include <array>

#include <glm/glm.hpp>

#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform : public Component {
    SHARDLANDS_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};

    static RectTransform* Of(const Object& object);         // the object's rect, or nullptr
    RectTransform* parentRect() const;                      // the rect of the parent object, or nullptr

    // The rect in its own local space, pivot at the origin (uses the parent's current rect).
    Rect rect() const;
    glm::vec2 size() const;                                 // rect().width, rect().height
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(glm::vec2 value);                     // moves the lower-left edge, keeps the other
    void SetOffsetMax(glm::vec2 value);                     // moves the upper-right edge, keeps the other
    void SetSizeWithCurrentAnchors(int axis, float size);   // 0 = width, 1 = height
    void SetAnchoredPosition(glm::vec2 value);              // and updates the transform at once
    void SetSizeDelta(glm::vec2 value);                     // and updates the transform at once
    void Stretch();                                         // anchors 0..1, no offsets: fills the parent

    void Apply();                                           // writes the local position from the parent rect
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    Rect screenRect() const;                                // bounding box of the world corners, in pixels
    bool ContainsScreenPoint(glm::vec2 point) const;        // the point falls inside the (possibly turned) rect
    glm::vec2 ScreenToLocal(glm::vec2 point) const;         // a screen point in local space (pivot at the origin)

    // Set by the canvas for its own rect: a fixed size instead of anchors in a parent.
    void SetRootSize(glm::vec2 size) { m_RootSize = size; m_IsRoot = true; }
    bool isRoot() const { return m_IsRoot; }

    void LoadFields(const SceneReader& reader) override;

private:
    bool m_IsRoot = false;
    glm::vec2 m_RootSize{0.0f};
    glm::vec2 ParentSize() const;
    Rect ParentRect() const;
};

}  // namespace engine
