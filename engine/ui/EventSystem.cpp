#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITree.h"

namespace engine {

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 p) const {
    std::vector<Graphic*> out;
    std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Graphic*> inCanvas;
        UITree::Walk((*it)->gameObject(), [&](Object& o, const UIElementState& s) {
            if (!s.blocksRaycasts || !s.receiving) return true;
            if (s.clipped && !s.clip.Contains(p)) return true;
            for (Graphic* g : o.GetComponents<Graphic>())
                if (g->raycastTarget && g->enabled() && g->HitTest(p)) inCanvas.push_back(g);
            return true;
        });
        // Drawn last is on top.
        out.insert(out.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return out;
}

Object* EventSystem::Raycast(glm::vec2 p) const {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

void EventSystem::Reset() {
    m_Data = PointerEventData{};
    m_Held = false;
}

void EventSystem::Press(glm::vec2 p) {
    m_Data = PointerEventData{};
    m_Data.position = m_Data.pressPosition = p;
    m_Data.eligibleForClick = true;
    m_Data.pointerEnter = Raycast(p);
    // Any hit graphic holds the pointer, even one with no handler above it, so a plain background
    // panel also keeps the press from the world.
    m_Held = m_Data.pointerEnter.get() != nullptr;
    if (!m_Held) return;
    // Handlers may destroy what was hit: read it again through its handle after each call.
    Object* press = FindHandler<IPointerDownHandler>(m_Data.pointerEnter.get());
    if (press) {
        m_Data.pointerPress = press;
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(m_Data); });
    } else {
        // Without a pointer-down handler the click handler counts as the pressed object, so that
        // Release has something to compare its click target with.
        m_Data.pointerPress = FindHandler<IPointerClickHandler>(m_Data.pointerEnter.get());
    }
    m_Data.pointerDrag = FindHandler<IDragHandler>(m_Data.pointerEnter.get());
    if (Object* drag = m_Data.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(m_Data); });
}

void EventSystem::Move(glm::vec2 p) {
    // Must be taken before the position is overwritten, or it would be zero every time.
    m_Data.delta = p - m_Data.position;
    m_Data.position = p;
    Object* drag = m_Data.pointerDrag.get();
    if (!drag) return;
    // Distance is measured from the press point, not from the last move: at a threshold of 10,
    // moves of 4 pixels in a straight line start the drag on the third, at 12. The first OnDrag
    // follows in the same call and carries only that last step of 4 as its delta.
    if (!m_Data.dragging && glm::length(p - m_Data.pressPosition) >= dragThreshold) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(m_Data); });
        m_Data.dragging = true;
        // The drag takes the press away from the element pressed (a button inside a list).
        if (Object* press = m_Data.pointerPress.get(); press && press != m_Data.pointerDrag.get()) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(m_Data); });
            m_Data.eligibleForClick = false;
            m_Data.pointerPress = nullptr;
        }
    }
    // The handle is tested again because the begin-drag and pointer-up handlers above may have
    // destroyed the dragged object.
    if (m_Data.dragging && m_Data.delta != glm::vec2(0.0f) && m_Data.pointerDrag)
        Execute<IDragHandler>(m_Data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(m_Data); });
}

void EventSystem::Release(glm::vec2 p) {
    m_Data.delta = p - m_Data.position;
    m_Data.position = p;
    Object* press = m_Data.pointerPress.get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(m_Data); });
    Object* over = Raycast(p);
    m_Data.pointerEnter = over;
    Object* clickTarget = FindHandler<IPointerClickHandler>(over);
    // Read again after OnPointerUp, which may have destroyed the object. A click needs the handler
    // under the release point to be the very object pressed, so sliding off a button before
    // letting go gives none.
    press = m_Data.pointerPress.get();
    if (press && press == clickTarget && m_Data.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(m_Data); });
    if (Object* drag = m_Data.pointerDrag.get(); drag && m_Data.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(m_Data); });
    m_Data.pointerPress = nullptr;
    m_Data.pointerDrag = nullptr;
    m_Data.dragging = false;
    m_Held = false;
}

void EventSystem::Wheel(glm::vec2 p, glm::vec2 notches) {
    std::vector<Ref<Object>> chain;
    for (Object* o = FindHandler<IScrollHandler>(Raycast(p)); o; o = FindHandler<IScrollHandler>(o->parent())) chain.emplace_back(o);
    PointerEventData e;
    e.position = p;
    e.scrollDelta = notches;
    for (bool anyAxis : {false, true}) {
        e.wheelAnyAxis = anyAxis;
        for (auto& ref : chain) {
            bool moved = false;
            if (Object* o = ref.get()) Execute<IScrollHandler>(o, [&](IScrollHandler& h) { moved = h.OnScroll(e) || moved; });
            if (moved) return;
        }
    }
}

// The player can reach a list when what is on top at some of its view's points belongs to it.
bool EventSystem::Reachable(ScrollRect& list) const {
    RectTransform* view = list.viewRect();
    if (!view) return false;
    const auto corners = view->GetWorldCorners();
    const glm::vec2 lo(corners[0]), hi(corners[2]);
    for (glm::vec2 f : {glm::vec2(0.5f), glm::vec2(0.25f), glm::vec2(0.75f), glm::vec2(0.25f, 0.75f), glm::vec2(0.75f, 0.25f)}) {
        for (Object* o = Raycast(lo + (hi - lo) * f); o; o = o->parent())
            if (o == &list.gameObject()) return true;
    }
    return false;
}

std::vector<ScrollRect*> EventSystem::ScrollKeyTargets(glm::vec2 p) const {
    std::vector<ScrollRect*> out;
    for (Object* o = Raycast(p); o; o = o->parent())
        for (ScrollRect* s : o->GetComponents<ScrollRect>())
            if (s->isActiveAndEnabled()) out.push_back(s);
    std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<ScrollRect*> inCanvas;
        UITree::Walk((*it)->gameObject(), [&](Object& o, const UIElementState& s) {
            if (!s.blocksRaycasts || !s.receiving) return false;
            for (ScrollRect* list : o.GetComponents<ScrollRect>())
                if (list->isActiveAndEnabled()) inCanvas.push_back(list);
            return true;
        });
        // Drawn last is on top.
        for (auto l = inCanvas.rbegin(); l != inCanvas.rend(); ++l)
            if (std::find(out.begin(), out.end(), *l) == out.end() && Reachable(**l)) out.push_back(*l);
    }
    return out;
}

void EventSystem::Process(Input& in) {
    const glm::vec2 p = in.pointerPosition();
    // Something above the whole UI (a full-screen ad) took this frame's pointer: the UI sees nothing.
    if (in.pointerClaimed() && !m_Held) {
        m_OverUI = false;
        return;
    }
    bool claimed = false;
    if (in.GetPointerDown()) {
        Press(p);
        claimed = m_Held;
    }
    if (m_Held && (in.GetPointer() || in.GetPointerUp()) && p != m_Data.position) Move(p);
    if (m_Held) claimed = true;
    if (in.GetPointerUp() && m_Held) Release(p);
    m_OverUI = Raycast(p) != nullptr;
    if (claimed) in.ClaimPointer();
    if (in.scrollDelta() != glm::vec2(0.0f) && !m_Data.dragging) Wheel(p, in.scrollDelta());
    if (!in.scrollKeys().empty() && !in.textEntryWanted()) {
        std::vector<Ref<ScrollRect>> lists;
        for (ScrollRect* s : ScrollKeyTargets(p)) lists.emplace_back(s);
        for (ScrollKey key : in.scrollKeys())
            for (auto& ref : lists)
                if (ScrollRect* s = ref.get(); s && s->OnScrollKey(key)) break;
    }
}

}  // namespace engine
