/*
 * Shows a long row of items through a small pool of reused cells. The scroll position is a
 * fractional item index, moved either by a timed scroll that Update steps or by a drag; both go
 * through SetPosition, which places the cells and reports the change. Releasing a drag starts a
 * timed scroll to a whole item, and a scroll that arrives reports the item selected.
 */
#include "engine/ui/CarouselScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

namespace engine {

namespace {
// Ease-out cubic: quick start, gentle arrival.
float EaseOut(float t) {
    // Halfway through the time, 1 - 0.125 = 0.875 of the way is done.
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}
}  // namespace

void CarouselScroll::SetItemCount(int count) {
    m_ItemCount = std::max(0, count);
    // With no items the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. Cutting 10 items to 4 while at 9 moves the position to 3, without onPositionChanged.
    m_Position = m_ItemCount == 0 ? 0.0f : std::clamp(m_Position, 0.0f, static_cast<float>(m_ItemCount - 1));
    m_Target = std::clamp(m_Target, 0, std::max(0, m_ItemCount - 1));
    PlaceCells(true);
}

void CarouselScroll::ScrollTo(int index, float duration) {
    if (m_ItemCount == 0) return;
    m_Target = std::clamp(index, 0, m_ItemCount - 1);
    // Starting from the position shown now lets a new call replace a running scroll without a
    // jump.
    m_From = m_Position;
    m_Elapsed = 0.0f;
    m_Duration = std::max(0.0f, duration);
    m_Scrolling = true;
    // A scroll without duration arrives within this call, unless a drag is holding Step back.
    if (m_Duration == 0.0f) Step(0.0f);
}

void CarouselScroll::Update() { Step(Engine::Current().time().deltaTime); }

void CarouselScroll::Step(float dt) {
    if (!m_Scrolling || m_Dragging) return;
    m_Elapsed += dt;
    const float t = m_Duration <= 0.0f ? 1.0f : std::min(1.0f, m_Elapsed / m_Duration);
    SetPosition(m_From + (static_cast<float>(m_Target) - m_From) * EaseOut(t));
    if (t >= 1.0f) Settle();
}

void CarouselScroll::Settle() {
    // Cleared before the event, so that a listener may start another scroll and have it keep
    // running.
    m_Scrolling = false;
    onItemSelected.Invoke(m_Target);
}

void CarouselScroll::SetPosition(float position) {
    if (position == m_Position) {
        PlaceCells(false);
        return;
    }
    m_Position = position;
    PlaceCells(false);
    onPositionChanged.Invoke(m_Position);
}

void CarouselScroll::OnBeginDrag(PointerEventData& /*e*/) {
    if (m_ItemCount == 0) return;
    m_Dragging = true;
    // The interrupted scroll ends without onItemSelected; the release starts a new one.
    m_Scrolling = false;
}

void CarouselScroll::OnDrag(PointerEventData& e) {
    if (!m_Dragging || itemWidth <= 0.0f) return;
    // Dragging to the left brings the next item in; half an item of give at either end.
    const float next = m_Position - e.delta.x / itemWidth;
    SetPosition(std::clamp(next, -0.5f, static_cast<float>(m_ItemCount) - 0.5f));
}

void CarouselScroll::OnEndDrag(PointerEventData& e) {
    if (!m_Dragging) return;
    // Cleared first, because ScrollTo may step at once and Step does nothing during a drag.
    m_Dragging = false;
    // A flick carries on to the neighbour in its direction; a slow release snaps to the nearest.
    float aim = m_Position;
    // With itemWidth 200 the threshold is 10. At position 2.3 a last move of -15 aims at 2.8 and
    // lands on item 3; a slower one rounds to item 2.
    if (itemWidth > 0.0f && std::abs(e.delta.x) > 0.05f * itemWidth) aim -= std::copysign(0.5f, e.delta.x);
    // Released in the give before the first item, the aim may round to -1 or lower; ScrollTo
    // clamps it to 0.
    ScrollTo(static_cast<int>(std::lround(aim)), snapDuration);
}

void CarouselScroll::RefreshCells() { PlaceCells(true); }

Object* CarouselScroll::MakeCell() {
    if (!cellTemplate) return nullptr;
    Object* o = Object::Instantiate(*cellTemplate, &gameObject());
    // Stays hidden until PlaceCells assigns it an item.
    o->SetActive(false);
    if (onCellCreated) onCellCreated(*o);
    return o;
}

void CarouselScroll::PlaceCells(bool contentChanged) {
    if (cellTemplate) cellTemplate->SetActive(false);
    // The items whose normalised position lies in [0, 1].
    const float reach = cellInterval > 0.0f ? 0.5f / cellInterval : 0.0f;
    // With cellInterval 0.25 the reach is 2, so position 3 shows items 1 to 5. The small tolerance
    // keeps items exactly on the edge from flickering out through rounding.
    const int first = std::max(0, static_cast<int>(std::ceil(m_Position - reach - 1e-4f)));
    const int last = std::min(m_ItemCount - 1, static_cast<int>(std::floor(m_Position + reach + 1e-4f)));

    // Cells that still show a visible item keep it; the others are free for the newcomers.
    std::vector<bool> shown(static_cast<size_t>(std::max(0, last - first + 1)), false);
    for (Cell& c : m_Cells) {
        if (!c.object) continue;
        if (c.dataIndex >= first && c.dataIndex <= last && !shown[static_cast<size_t>(c.dataIndex - first)]) {
            shown[static_cast<size_t>(c.dataIndex - first)] = true;
        } else {
            // An index of -1 marks the cell as free for the next loop.
            c.dataIndex = -1;
            c.object->SetActive(false);
        }
    }
    for (int i = first; i <= last; ++i) {
        if (shown[static_cast<size_t>(i - first)]) continue;
        Cell* free = nullptr;
        for (Cell& c : m_Cells)
            if (c.object && c.dataIndex < 0) { free = &c; break; }
        // The pool grows only when no cell is free, so scrolling soon reuses what is there.
        if (!free) {
            Object* o = MakeCell();
            if (!o) return;
            m_Cells.push_back({Ref<Object>(o), -1});
            // Taken after push_back, which may move the vector's elements.
            free = &m_Cells.back();
        }
        free->dataIndex = i;
        free->object->SetActive(true);
        if (onCellContent) onCellContent(*free->object, i);
    }
    std::vector<std::pair<float, Object*>> byNearness;   // distance from the middle, cell
    for (Cell& c : m_Cells) {
        if (!c.object || c.dataIndex < 0) continue;
        // SetItemCount and RefreshCells renew the content of the cells already showing; plain
        // scrolling fills newcomers alone.
        if (contentChanged && onCellContent) onCellContent(*c.object, c.dataIndex);
        // The middle is 0.5; with interval 0.25 the next item sits at 0.75.
        const float p = 0.5f + (static_cast<float>(c.dataIndex) - m_Position) * cellInterval;
        if (onCellPosition) onCellPosition(*c.object, c.dataIndex, std::clamp(p, 0.0f, 1.0f));
        byNearness.emplace_back(std::abs(p - 0.5f), c.object.get());
    }
    // The cell nearest the middle is drawn last, over its neighbours; cells are reordered only
    // when that order changes.
    std::stable_sort(byNearness.begin(), byNearness.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    bool ordered = true;
    for (size_t i = 1; i < byNearness.size(); ++i)
        ordered = ordered && byNearness[i - 1].second->GetSiblingIndex() < byNearness[i].second->GetSiblingIndex();
    // Sending each cell to the end in turn leaves the siblings in exactly this list's order.
    if (!ordered)
        for (auto& [distance, o] : byNearness) o->transform().SetAsLastSibling();
}

void CarouselScroll::LoadFields(const SceneReader& r) {
    r.ObjectRef("cellTemplate", cellTemplate);
    cellInterval = r.Float("cellInterval", cellInterval);
    itemWidth = r.Float("itemWidth", itemWidth);
    snapDuration = r.Float("snapDuration", snapDuration);
}

SHARDLANDS_REGISTER_COMPONENT(CarouselScroll)

}  // namespace engine
