/*
 * Drives a carousel of ten items by ScrollTo and by simulated drags, and checks which items have
 * cells, where those are placed and what is reported. SetUp builds the carousel with one template
 * cell and hooks its events to positions, settled, placed and made, which the tests read, after
 * letting time pass with Seconds where a move takes time. Position is measured in items, and a
 * cell's place is 0.5 + 0.25 * (index - position): with item 4 in the middle, item 3 stands at
 * 0.25 and items 2 to 6 have cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/CarouselScroll.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/support/EngineFixture.h"

namespace {

// Ten items on a carousel that shows items a quarter of its width apart.
class CarouselScrollTest : public EngineFixture {
protected:
    engine::CarouselScroll* carousel = nullptr;
    std::vector<float> positions;
    std::vector<int> settled;
    std::map<int, float> placed;   // data index -> last normalised position handed to its cell
    int made = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Object* o = engine::Object::Create("Carousel");
        o->AddComponent<engine::RectTransform>();
        carousel = o->AddComponent<engine::CarouselScroll>();
        engine::Object* cell = engine::Object::Create("Cell", o);
        cell->AddComponent<engine::RectTransform>();
        carousel->cellTemplate = engine::Ref<engine::Object>(cell);
        carousel->onPositionChanged.AddListener([this](float p) { positions.push_back(p); });
        carousel->onItemSelected.AddListener([this](int i) { settled.push_back(i); });
        carousel->onCellCreated = [this](engine::Object&) { ++made; };
        carousel->onCellPosition = [this](engine::Object&, int index, float p) { placed[index] = p; };
        // Comes last, as this already creates and places the first cells, and the callbacks above
        // have to be there to record them.
        carousel->SetItemCount(10);
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        // Cells with a negative data index show no item and are left out. Sorting makes the result
        // independent of the order of the cells.
        for (const auto& c : carousel->cells())
            if (c.dataIndex >= 0) out.push_back(c.dataIndex);
        std::sort(out.begin(), out.end());
        return out;
    }
    void Drag(float dx) {
        engine::PointerEventData e;
        carousel->OnBeginDrag(e);
        e.delta = {dx, 0.0f};
        carousel->OnDrag(e);
        // The release itself moves nothing; the whole distance comes from the one OnDrag.
        e.delta = {0.0f, 0.0f};
        carousel->OnEndDrag(e);
    }
};

TEST_F(CarouselScrollTest, OnlyTheItemsWithinTheEdgesHaveCellsPlacedFromTheirDistanceToTheMiddle) {
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(placed[0], 0.5f);
    EXPECT_FLOAT_EQ(placed[1], 0.75f);
    EXPECT_FLOAT_EQ(placed[2], 1.0f);
}

TEST_F(CarouselScrollTest, ScrollToGlidesReportingPositionsInItemsAndReportsTheItemWhenItSettles) {
    carousel->ScrollTo(4, 0.5f);
    Seconds(0.25);
    EXPECT_TRUE(settled.empty());
    EXPECT_GT(carousel->position(), 0.0f);
    EXPECT_LT(carousel->position(), 4.0f);
    Seconds(0.35);
    EXPECT_EQ(settled, std::vector<int>{4});
    EXPECT_FLOAT_EQ(carousel->position(), 4.0f);
    EXPECT_FLOAT_EQ(positions.back(), 4.0f);
    // The glide never turns back, so it may not run past item 4 and return.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_FLOAT_EQ(placed[3], 0.25f);
}

TEST_F(CarouselScrollTest, ScrollingAcrossAllItemsReusesAHandfulOfCells) {
    carousel->ScrollTo(9, 1.0f);
    Seconds(1.2);
    EXPECT_EQ(Shown(), (std::vector<int>{7, 8, 9}));
    EXPECT_LE(made, 5);   // at most five items are ever within the edges at once
    // Every cell ever created is still in the list, so cells are reused and not made anew.
    EXPECT_EQ(static_cast<int>(carousel->cells().size()), made);
}

// Cells overlap their neighbours: whichever is nearest the middle is drawn last, over the others,
// wherever the carousel stands.
TEST_F(CarouselScrollTest, TheCellNearestTheMiddleIsDrawnOverTheOthers) {
    auto drawOrder = [&] {   // data indices, first drawn first
        std::vector<std::pair<int, int>> bySibling;
        for (const auto& c : carousel->cells())
            if (c.object && c.dataIndex >= 0) bySibling.emplace_back(c.object->GetSiblingIndex(), c.dataIndex);
        std::sort(bySibling.begin(), bySibling.end());
        std::vector<int> out;
        for (auto& [sibling, index] : bySibling) out.push_back(index);
        return out;
    };
    for (int item : {0, 4, 2, 9, 5}) {
        SCOPED_TRACE("at item " + std::to_string(item));
        // A duration of 0 moves and reorders the cells at once, with no Seconds needed.
        carousel->ScrollTo(item, 0.0f);
        const std::vector<int> order = drawOrder();
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.back(), item);
        // At item 4 the distances run 2, 2, 1, 1, 0; equal ones are allowed because neighbours on
        // both sides are equally far.
        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_GE(std::abs(order[i - 1] - item), std::abs(order[i] - item)) << "nearer cells come later";
    }
}

TEST_F(CarouselScrollTest, ScrollToBeyondTheEndsStopsAtTheFirstOrLastItem) {
    carousel->ScrollTo(42, 0.0f);
    EXPECT_FLOAT_EQ(carousel->position(), 9.0f);
    carousel->ScrollTo(-3, 0.0f);
    EXPECT_FLOAT_EQ(carousel->position(), 0.0f);
    // The item reported is the one reached, not the number asked for.
    EXPECT_EQ(settled, (std::vector<int>{9, 0}));
}

struct DragCase {
    const char* name;
    float dx;          // pixels; an item is 400
    int settlesOn;
};

class CarouselDragTest : public CarouselScrollTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CarouselDragTest, ADragSnapsToTheNearestItem) {
    carousel->ScrollTo(3, 0.0f);
    // The jump to item 3 has already reported itself.
    settled.clear();
    Drag(GetParam().dx);
    Seconds(0.5);
    EXPECT_EQ(settled, std::vector<int>{GetParam().settlesOn});
    EXPECT_FLOAT_EQ(carousel->position(), static_cast<float>(GetParam().settlesOn));
}

INSTANTIATE_TEST_SUITE_P(Drags, CarouselDragTest, ::testing::Values(
    DragCase{"LeftByMoreThanHalf", -260.0f, 4},
    DragCase{"LeftByLessThanHalf", -150.0f, 3},
    DragCase{"RightByTwo", 800.0f, 1},
    DragCase{"FarPastTheStart", 4000.0f, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
