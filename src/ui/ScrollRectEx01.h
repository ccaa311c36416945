#pragma once
// A scroll view nested in another one that passes drags of the other direction on to its parent:
// the first movement of a drag that is not exactly diagonal decides its direction; a sideways drag
// scrolls this view (with the vertical movement taken out), an up-and-down drag goes to the parent
// scroll view and its snap (with the sideways movement taken out) and to this view too. SetParent
// must be called before a vertical drag can reach the parent. It moves only through the scroll
// views' own drag handling.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/ScrollRect.h"

class ScrollRectSnap01;

class ScrollRectEx01 : public engine::ScrollRect {
    SHARDLANDS_COMPONENT(ScrollRectEx01)
public:
    enum class Direction { None = 0, Horizontal = 1, Vertical = 2 };

    void SetParent(engine::ScrollRect* parent, ScrollRectSnap01* parentSnap);
    Direction direction() const { return m_Direction; }

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    bool m_IsParentBegin = false;
    engine::Ref<engine::ScrollRect> m_Parent;
    engine::Ref<ScrollRectSnap01> m_ParentSnap;
    glm::vec2 m_OldPosition{0.0f};
    Direction m_Direction = Direction::None;
};
