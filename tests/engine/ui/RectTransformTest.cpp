/*
 * Checks the arithmetic that turns anchors, pivots and sizes into screen rectangles. The canvas
 * scale comes first, as a pure function of screen size and match value. Elements are then laid out
 * in canvas units, and screenRect gives the result in pixels with y pointing up. Later tests cover
 * nesting, edge offsets and the way back from a screen point to local coordinates.
 */
#include "UIFixture.h"

#include "engine/ui/CanvasScaler.h"

namespace {

struct ScaleCase {
    glm::vec2 screen;
    float match;
    float expected;
};

class CanvasScalerRuleTest : public ::testing::TestWithParam<ScaleCase> {};

// Blending logarithms makes the scale widthRatio^(1 - match) * heightRatio^match. At 540 x 960
// both ratios are 0.5, so match has no effect there.
TEST_P(CanvasScalerRuleTest, BlendsWidthAndHeightRatiosInLogSpace) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(engine::CanvasScaler::ScaleFactor(c.screen, {1080, 1920}, c.match), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalerRuleTest,
                         ::testing::Values(ScaleCase{{1080, 1920}, 0.0f, 1.0f}, ScaleCase{{540, 960}, 0.0f, 0.5f},
                                           ScaleCase{{540, 960}, 1.0f, 0.5f},
                                           ScaleCase{{1080, 2340}, 0.0f, 1.0f},          // tall phone, by width
                                           ScaleCase{{1080, 2340}, 1.0f, 1.21875f},      // by height
                                           ScaleCase{{1080, 2340}, 0.5f, 1.1039701f},    // sqrt(1 * 1.21875)
                                           ScaleCase{{1440, 1920}, 0.5f, 1.1547005f},    // tablet: sqrt(4/3 * 1)
                                           ScaleCase{{1440, 1920}, 2.0f, 1.0f}));        // match is clamped to 1

// Sizes and positions are in canvas units, while `expected` is in pixels after scaling.
struct AnchorCase {
    const char* name;
    glm::vec2 screen;
    float match;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    engine::Rect expected;  // screen pixels
};

class RectTransformAnchorTest : public UIFixture, public ::testing::WithParamInterface<AnchorCase> {};

// The size is the anchor span times the parent's size plus sizeDelta, and the pivot sits at the
// anchor point plus position. For the bottom-right case at scale 0.5, the pivot is at (1080 - 10,
// 10), so the box starts at x = 1070 - 100 = 970 and y = 10, which gives 485 and 5 in pixels.
TEST_P(RectTransformAnchorTest, PlacesTheRectOnScreen) {
    const AnchorCase& c = GetParam();
    scaler->matchWidthOrHeight = c.match;
    SetScreen(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    auto* r = Element("e", nullptr, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.position);
    const engine::Rect s = r->screenRect();
    EXPECT_NEAR(s.x, c.expected.x, 0.01f) << c.name;
    EXPECT_NEAR(s.y, c.expected.y, 0.01f) << c.name;
    EXPECT_NEAR(s.width, c.expected.width, 0.01f) << c.name;
    EXPECT_NEAR(s.height, c.expected.height, 0.01f) << c.name;
}

// In the tall phone case by height the scale is 2340 / 1920 = 1.21875, so the 200 unit bar is
// 243.75 pixels high and starts at 2340 - 243.75 = 2096.25. In the last case the left edge is 540
// - 0.25 * 400 = 440 and the bottom is 960 - 0.75 * 200 = 810.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RectTransformAnchorTest,
    ::testing::Values(
        AnchorCase{"centred box at reference size", {1080, 1920}, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
        AnchorCase{"centred box at half size", {540, 960}, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {220, 455, 100, 50}},
        AnchorCase{"top-left corner, pivot top-left", {1080, 1920}, 0, {0, 1}, {0, 1}, {0, 1}, {300, 120}, {20, -30}, {20, 1770, 300, 120}},
        AnchorCase{"bottom-right, pivot bottom-right", {540, 960}, 0, {1, 0}, {1, 0}, {1, 0}, {100, 100}, {-10, 10}, {485, 5, 50, 50}},
        AnchorCase{"stretched with margins", {1080, 1920}, 0, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, {50, 100, 980, 1720}},
        AnchorCase{"top bar on a tall phone by width", {1080, 2340}, 0, {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0}, {0, 2140, 1080, 200}},
        AnchorCase{"top bar on a tall phone by height", {1080, 2340}, 1, {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0}, {0, 2096.25f, 1080, 243.75f}},
        AnchorCase{"pivot off centre moves the rect", {1080, 1920}, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {400, 200}, {0, 0}, {440, 810, 400, 200}}));

TEST_F(UIFixture, NestedRectsFollowTheirParentsRect) {
    auto* panel = Element("panel", nullptr, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0});  // lower half
    // The panel's top centre is at (540, 960). The child's top edge hangs 10 below it at 950, so
    // its bottom is at 900 and its left edge at 540 - 50 = 490. Halving the screen halves all four
    // numbers.
    auto* child = Element("child", &panel->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {100, 50}, {0, -10});
    EXPECT_EQ(child->screenRect(), (engine::Rect{490, 900, 100, 50}));
    SetScreen(540, 960);
    EXPECT_EQ(child->screenRect(), (engine::Rect{245, 450, 50, 25}));
}

TEST_F(UIFixture, OffsetsMoveOneEdgeAndKeepTheOther) {
    auto* r = Element("e", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // offsetMin moves the lower left corner to (10, 20) and offsetMax the upper right to (1080 -
    // 30, 1920 - 40) = (1050, 1880), leaving 1040 x 1860. Reading both back shows that setting the
    // second did not disturb the first.
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    Layout();
    EXPECT_EQ(r->screenRect(), (engine::Rect{10, 20, 1040, 1860}));
    EXPECT_EQ(r->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(r->offsetMax(), glm::vec2(-30, -40));
}

TEST_F(UIFixture, ScreenPointsMapIntoATurnedAndScaledRect) {
    auto* r = Box("turned", nullptr, {200, 100});
    r->transform().SetLocalEulerAngles({0, 0, 90});
    r->transform().SetLocalScale({2, 2, 1});
    // Turned a quarter and doubled: 200 tall and 400 wide about the centre (540, 960).
    EXPECT_TRUE(r->ContainsScreenPoint({540 + 90, 960 + 190}));
    // Undoing the turn and the scale puts this point at local (0, -95), beyond the half height of
    // 50. The point before it maps to (95, -45), just inside.
    EXPECT_FALSE(r->ContainsScreenPoint({540 + 190, 960}));
    // 100 pixels up the screen runs along the rect's own x axis after the quarter turn, and the
    // scale of 2 halves it to 50.
    const glm::vec2 local = r->ScreenToLocal({540, 960 + 100});
    EXPECT_NEAR(local.x, 50.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
}

}  // namespace
