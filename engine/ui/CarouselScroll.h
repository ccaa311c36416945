#pragma once
// A horizontal carousel that recycles a few cell objects over any number of data items. Its scroll
// position is measured in items (2.0: item 2 in the middle); ScrollTo glides to an item over a
// duration, a drag moves the position by the pointer's travel, and on release the carousel snaps
// to the nearest item. Every change of the position is reported (onPositionChanged), and so is the
// item on which the carousel comes to rest (onItemSelected).
//
// Cells are copies of cellTemplate (an inactive child) under the carousel's object. Each visible
// cell is handed its data index when it starts showing an item (onCellContent) and its normalised
// position across the carousel on every move (onCellPosition): 0.5 in the middle, 0 and 1 at the
// edges, cellInterval apart from item to item. Cells whose position leaves [0, 1] are hidden and
// reused for the items coming in. The cell nearest the middle is drawn over its neighbours.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Object;

class CarouselScroll : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    SHARDLANDS_COMPONENT(CarouselScroll)
public:
    Ref<Object> cellTemplate;        // copied for every cell; stays inactive itself
    float cellInterval = 0.25f;      // normalised distance between neighbouring items
    float itemWidth = 400.0f;        // pointer travel (pixels) that moves the position by one item
    float snapDuration = 0.3f;       // seconds of the glide to the nearest item after a drag

    UIEvent<float> onPositionChanged;     // the position in items, after every change
    UIEvent<int> onItemSelected;          // the item on which the carousel settled
    std::function<void(Object& cell)> onCellCreated;   // a new copy of the template, before its first use
    std::function<void(Object& cell, int dataIndex)> onCellContent;
    std::function<void(Object& cell, int dataIndex, float normalisedPosition)> onCellPosition;

    int itemCount() const { return m_ItemCount; }
    void SetItemCount(int count);    // keeps the position within the new range and refreshes the cells
    float position() const { return m_Position; }
    bool scrolling() const { return m_Scrolling; }
    bool dragging() const { return m_Dragging; }

    void ScrollTo(int index, float duration);   // clamped to the items; 0 s settles at once
    void Step(float deltaSeconds);              // one frame of the glide (Update runs it)
    void RefreshCells();                        // hands every visible cell its content and position again

    // The cells in use, with the item each shows (-1: hidden).
    struct Cell {
        Ref<Object> object;
        int dataIndex = -1;
    };
    const std::vector<Cell>& cells() const { return m_Cells; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void LoadFields(const SceneReader& reader) override;

protected:
    void Update() override;

private:
    int m_ItemCount = 0;
    float m_Position = 0.0f;
    bool m_Scrolling = false;
    bool m_Dragging = false;
    float m_From = 0.0f, m_Elapsed = 0.0f, m_Duration = 0.0f;
    int m_Target = 0;
    std::vector<Cell> m_Cells;

    void SetPosition(float position);
    void Settle();
    void PlaceCells(bool contentChanged);
    Object* MakeCell();
};

}  // namespace engine
