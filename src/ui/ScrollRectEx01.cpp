/*
 * Locks each drag to one axis and shares the vertical ones with an outer scroll view. OnBeginDrag
 * clears what the last drag left, the first uneven movement in OnDrag picks the axis, and only
 * then is the parent's drag begun. The start position is kept for the whole drag and replaces the
 * coordinate that is held still.
 */
#include "src/ui/ScrollRectEx01.h"

#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "src/ui/ScrollRectSnap01.h"

void ScrollRectEx01::SetParent(engine::ScrollRect* parent, ScrollRectSnap01* parentSnap) {
    m_Parent = engine::Ref<engine::ScrollRect>(parent);
    m_ParentSnap = engine::Ref<ScrollRectSnap01>(parentSnap);
}

void ScrollRectEx01::OnBeginDrag(engine::PointerEventData& e) {
    ScrollRect::OnBeginDrag(e);
    m_OldPosition = e.position;
    m_Direction = Direction::None;
    m_IsParentBegin = false;
}

void ScrollRectEx01::OnDrag(engine::PointerEventData& e) {
    if (m_Direction == Direction::None) {
        // Moving from (100, 100) to (104, 110) gives dx 4 and dy 10, so the drag is vertical until
        // it ends.
        const float dx = std::fabs(e.position.x - m_OldPosition.x);
        const float dy = std::fabs(e.position.y - m_OldPosition.y);
        if (dx > dy) m_Direction = Direction::Horizontal;
        else if (dy > dx) m_Direction = Direction::Vertical;
        else {
            ScrollRect::OnDrag(e);   // exactly diagonal: undecided, passed on unchanged
            return;
        }
    }
    // Work on a copy, so the caller's event keeps both of its coordinates.
    engine::PointerEventData event = e;
    if (m_Direction == Direction::Horizontal) {
        event.position.y = m_OldPosition.y;
        ScrollRect::OnDrag(event);
        return;
    }
    event.position.x = m_OldPosition.x;
    if (!m_IsParentBegin) {
        if (m_Parent) m_Parent->OnBeginDrag(event);
        if (m_ParentSnap) {
            m_ParentSnap->SetDragging(true);
            m_ParentSnap->SetPreviousPosition(event.position);
        }
        m_IsParentBegin = true;
    }
    if (m_Parent) m_Parent->OnDrag(event);
    ScrollRect::OnDrag(event);
}

void ScrollRectEx01::OnEndDrag(engine::PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    // Vertical is set only in OnDrag, which then begins the parent's drag at once, so the parent
    // gets an end only after a begin.
    if (m_Direction != Direction::Vertical) return;
    engine::PointerEventData event = e;
    event.position.x = m_OldPosition.x;
    if (m_Parent) m_Parent->OnEndDrag(event);
    if (m_ParentSnap) m_ParentSnap->OnEndDrag(event);
}

SHARDLANDS_REGISTER_COMPONENT(ScrollRectEx01)
