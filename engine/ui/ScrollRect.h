#pragma once
// A scroll view: its content rect moves inside its viewport as the player drags, horizontally
// and/or vertically. Movement past the ends is Unrestricted, Elastic (pulled back by a spring
// whose time is `elasticity`, rubber-banded while dragging) or Clamped. A released drag keeps its
// speed and slows by decelerationRate per second (inertia). normalizedPosition is 0 at the
// bottom/left end and 1 at the top/right end; onValueChanged reports it whenever the content moves.
// The drag handlers are virtual, so a nested list can pass drags of the other direction on to its
// parent scroll view. Movement runs in LateUpdate on unscaled time. It moves only its content.
// The mouse wheel over it and the scroll keys (see EventSystem) move it by lines of `scrollLine`
// (0: an eighth of the view), pages of the view less a line, or to an end; they never pass the
// ends, whatever the movement type.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    SHARDLANDS_COMPONENT(ScrollRect)
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;      // none: the scroll view's own rect
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after one second
    float scrollLine = 0.0f;          // view units a wheel notch or an arrow key moves (0: an eighth of the view)
    UIEvent<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 value);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    glm::vec2 velocity() const { return m_Velocity; }
    void SetVelocity(glm::vec2 v) { m_Velocity = v; }
    void StopMovement() { m_Velocity = glm::vec2(0.0f); }
    bool dragging() const { return m_Dragging; }
    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    bool OnScroll(PointerEventData& e) override;
    // One scroll key: returns whether the content moved (a list that cannot go that way, or is
    // already at that end, leaves the key to another).
    bool OnScrollKey(ScrollKey key);

    void Step(float deltaSeconds);    // one LateUpdate's movement (tests call it on a fixed clock)
    static float RubberDelta(float overStretching, float viewSize);
    void LoadFields(const SceneReader& reader) override;

protected:
    void LateUpdate() override;

private:
    glm::vec2 m_Velocity{0.0f};
    bool m_Dragging = false;
    glm::vec2 m_PointerStartLocal{0.0f};
    glm::vec2 m_ContentStartPosition{0.0f};
    glm::vec2 m_PrevPosition{0.0f};
    Rect m_ViewBounds, m_ContentBounds, m_PrevViewBounds, m_PrevContentBounds;
    bool m_HasPrev = false;

    void UpdateBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    void SetNormalized(float value, int axis);
    glm::vec2 LocalCursor(glm::vec2 screen) const;
    void UpdatePrevData();
    float LineSize(int axis) const;
    bool MoveBy(glm::vec2 delta);            // within the ends; whether it moved
    bool MoveToEnd(int axis, float normalized);
};

}  // namespace engine
