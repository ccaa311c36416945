/*
 * Checks toggles that share a group and layout groups that place their children, each on the
 * canvas of the UI fixture. The toggle tests tap three boxes at known screen points and read back
 * the states, the change events and the check mark. The layout tests build a list with uneven
 * padding, set its options, run one layout pass and compare each row with a rect worked out by
 * hand. Options have to be set before that pass, since the rects are read straight after it.
 */
#include "UIFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

class ToggleGroupTest : public UIFixture {
protected:
    engine::ToggleGroup* group = nullptr;
    std::vector<engine::Toggle*> toggles;
    std::vector<glm::vec2> centres;

    void SetUp() override {
        UIFixture::SetUp();
        group = canvasObject->AddComponent<engine::ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // The boxes sit 200 apart around the canvas centre, at x = -200, 0 and 200.
            auto* r = Box("t" + std::to_string(i), nullptr, {100, 100}, {-200.0f + 200.0f * static_cast<float>(i), 0});
            auto* t = r->gameObject().AddComponent<engine::Toggle>();
            t->SetGroup(group);
            toggles.push_back(t);
            // Tap points in screen pixels: the centre of the 1080 x 1920 screen is (540, 960), so
            // the boxes are at x = 340, 540 and 740.
            centres.push_back({340.0f + 200.0f * static_cast<float>(i), 960});
        }
        // Switched on before a test adds its listeners, so this change is not among the events
        // they record.
        toggles[0]->SetIsOn(true);
    }
    std::vector<bool> States() const {
        std::vector<bool> s;
        for (auto* t : toggles) s.push_back(t->isOn());
        return s;
    }
};

TEST_F(ToggleGroupTest, TappingOneSwitchesTheOthersOff) {
    std::vector<std::pair<int, bool>> changes;
    for (int i = 0; i < 3; ++i) toggles[static_cast<size_t>(i)]->onValueChanged.AddListener([&changes, i](bool on) { changes.emplace_back(i, on); });
    Tap(centres[2]);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The old toggle reports off before the new one reports on, and toggle 1, which was off
    // already, reports nothing.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
}

TEST_F(ToggleGroupTest, TheChosenToggleStaysOnUnlessTheGroupAllowsNone) {
    // Toggle 0 is on from SetUp, so this tap asks to switch off the only one that is on, and the
    // group refuses.
    Tap(centres[0]);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    group->allowSwitchOff = true;
    Tap(centres[0]);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleGroupTest, TheCheckMarkFollowsTheValue) {
    auto* check = Box("check", &toggles[1]->gameObject(), {50, 50});
    toggles[1]->graphic = check->gameObject().GetComponent<engine::Image>();
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(check->gameObject().GetComponent<engine::Image>()->enabled());
    toggles[1]->SetIsOn(false);
    EXPECT_FALSE(check->gameObject().GetComponent<engine::Image>()->enabled());
}

class LayoutGroupTest : public UIFixture {
protected:
    engine::RectTransform* list = nullptr;
    std::vector<engine::RectTransform*> rows;
    engine::LayoutGroup* group = nullptr;

    // The list hangs from the canvas's top-left corner, 600 x 100. Rows start with centred anchors
    // and position 0, so the places the tests read come from the layout group G. With this padding
    // the inner width is 600 - 10 - 20 = 570.
    template <class G>
    void MakeList(std::vector<glm::vec2> sizes) {
        list = Element("List", nullptr, {0, 1}, {0, 1}, {0, 1}, {600, 100}, {0, 0});
        group = list->gameObject().AddComponent<G>();
        group->padding = {10, 20, 30, 40};  // left, right, top, bottom
        group->spacing = 5;
        for (size_t i = 0; i < sizes.size(); ++i)
            rows.push_back(Element("Row" + std::to_string(i), &list->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, sizes[i]));
    }
    // Screen rects have y growing upwards, so the distance from the top is the difference of the
    // two upper edges: a row whose upper edge is 30 below the list's gives y = 30.
    engine::Rect InList(const engine::RectTransform* r) const {
        // Relative to the list's top-left corner, y down.
        const engine::Rect s = r->screenRect(), l = list->screenRect();
        return {s.x - l.x, l.yMax() - s.yMax(), s.width, s.height};
    }
};

TEST_F(LayoutGroupTest, AColumnStacksRowsInsideThePaddingAndFitsItsHeight) {
    MakeList<engine::VerticalLayoutGroup>({{200, 100}, {300, 50}, {100, 80}});
    list->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    Layout();
    EXPECT_EQ(InList(rows[0]), (engine::Rect{10, 30, 200, 100}));
    // Each row starts a gap below the previous one: 30 + 100 + 5 = 135, then 135 + 50 + 5 = 190.
    EXPECT_EQ(InList(rows[1]), (engine::Rect{10, 135, 300, 50}));
    EXPECT_EQ(InList(rows[2]), (engine::Rect{10, 190, 100, 80}));
    EXPECT_FLOAT_EQ(list->size().y, 30 + 100 + 5 + 50 + 5 + 80 + 40);
}

TEST_F(LayoutGroupTest, ControlledWidthsFillTheColumnAndHiddenRowsTakeNoRoom) {
    MakeList<engine::VerticalLayoutGroup>({{200, 100}, {300, 50}, {100, 80}});
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    rows[1]->gameObject().SetActive(false);
    // The preferred height of 60 wins over the row's own 80, but only because the group controls
    // heights, which is switched on next.
    rows[2]->gameObject().AddComponent<engine::LayoutElement>()->preferredHeight = 60;
    group->childControlHeight = true;
    Layout();
    EXPECT_EQ(InList(rows[0]), (engine::Rect{10, 30, 570, 100}));
    // The hidden row takes neither its height nor a gap: 30 + 100 + 5 = 135.
    EXPECT_EQ(InList(rows[2]), (engine::Rect{10, 135, 570, 60}));
}

TEST_F(LayoutGroupTest, ARowPlacesItemsLeftToRightAlignedAcross) {
    MakeList<engine::HorizontalLayoutGroup>({{100, 20}, {50, 40}});
    group->childAlignment = engine::TextAnchor::MiddleCenter;
    list->SetSizeDelta({600, 100});
    Layout();
    // Inner box: 570 x 30 starting at (10, 30); the row is 155 wide, centred: starts at 10 + 207.5.
    EXPECT_EQ(InList(rows[0]), (engine::Rect{217.5f, 35, 100, 20}));
    // 217.5 + 100 + 5 = 322.5 along the row. Across, each item is centred by itself: 30 + (30 -
    // 40) / 2 = 25, so an item taller than the inner box reaches into the padding.
    EXPECT_EQ(InList(rows[1]), (engine::Rect{322.5f, 25, 50, 40}));
}

TEST_F(LayoutGroupTest, ScaledRowsTakeTheRoomOfTheirScaledHeightWhenAsked) {
    // The middle row grown to 1.5: 75 px high on screen, around its own centre.
    MakeList<engine::VerticalLayoutGroup>({{200, 100}, {300, 50}, {100, 80}});
    list->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    group->childScaleHeight = true;
    rows[1]->gameObject().transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    Layout();
    EXPECT_EQ(InList(rows[0]), (engine::Rect{10, 30, 200, 100}));
    // The width is not part of the scaled layout: the row is placed as 300 wide from x = 10, and
    // growing around its centre at 160 puts its left edge at -65.
    EXPECT_EQ(InList(rows[1]), (engine::Rect{10 + 300 * 0.5f - 450 * 0.5f, 135, 450, 75})) << "one gap below the first";
    EXPECT_EQ(InList(rows[2]), (engine::Rect{10, 215, 100, 80})) << "one gap below the grown row";
    EXPECT_FLOAT_EQ(list->size().y, 30 + 100 + 5 + 75 + 5 + 80 + 40);
}

}  // namespace
