#pragma once
// Lets a vertical list released near its end glide the rest of the way: after a drag that ended
// higher than it began (or one that did not move vertically), while the list is not dragged and
// its normalised vertical position lies between 0 and 0.4, the position eases towards 0 by a
// factor of 4 x the frame time each frame. A drag that ends lower stops the gliding until the next
// drag. It sits beside the scroll view it moves and changes nothing else.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class ScrollRect;
}

class ScrollRectSnap01 : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
    SHARDLANDS_COMPONENT(ScrollRectSnap01)
public:
    enum class Direction { None = 0, Up = 1, Down = 2 };

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void Step(float deltaSeconds);                      // one frame's glide (LateUpdate runs it)

    bool dragging() const { return m_Dragging; }
    Direction dragDirection() const { return m_DragDirection; }
    void SetDragging(bool dragging) { m_Dragging = dragging; }              // a nested list starts the parent's drag
    void SetPreviousPosition(glm::vec2 position) { m_PreviousPosition = position; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::ScrollRect> m_ScrollRect;
    bool m_Dragging = false;
    glm::vec2 m_PreviousPosition{0.0f};
    Direction m_DragDirection = Direction::Down;
};
