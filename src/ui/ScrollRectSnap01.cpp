/*
 * Each frame Step eases the scroll view on the same object towards vertical position 0, but only
 * if the drag handlers have left the state that allows it. Without a scroll view it does nothing.
 */
#include "src/ui/ScrollRectSnap01.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ScrollRect.h"

void ScrollRectSnap01::Awake() { m_ScrollRect = engine::Ref<engine::ScrollRect>(gameObject().GetComponent<engine::ScrollRect>()); }

void ScrollRectSnap01::OnBeginDrag(engine::PointerEventData& e) {
    m_Dragging = true;
    m_PreviousPosition = e.position;
}

void ScrollRectSnap01::OnEndDrag(engine::PointerEventData& e) {
    m_Dragging = false;
    // A drag from y 300 to 500 gives Down and one from 500 to 300 gives None; equal heights keep
    // the earlier direction, which starts as Down.
    if (e.position.y != m_PreviousPosition.y) m_DragDirection = e.position.y < m_PreviousPosition.y ? Direction::None : Direction::Down;
    m_PreviousPosition = e.position;
}

void ScrollRectSnap01::LateUpdate() { Step(engine::Engine::Current().time().deltaTime); }

void ScrollRectSnap01::Step(float dt) {
    if (!m_ScrollRect || m_Dragging || m_DragDirection != Direction::Down) return;
    const glm::vec2 position = m_ScrollRect->normalizedPosition();
    if (position.y < 0.0f || position.y > 0.4f) return;
    // A 0.02 s frame gives 0.08, taking 0.4 to 0.368; the clamp stops frames longer than 0.25 s
    // from overshooting 0.
    const float t = std::clamp(4.0f * dt, 0.0f, 1.0f);
    m_ScrollRect->SetNormalizedPosition(glm::mix(position, glm::vec2(position.x, 0.0f), t));
}

SHARDLANDS_REGISTER_COMPONENT(ScrollRectSnap01)
