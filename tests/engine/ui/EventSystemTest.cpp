/*
 * Simulates taps on two overlapping buttons and counts the clicks that reach them, which shows how
 * the UI picks the element under a pointer. SetUp builds the pair and hooks a counter to both
 * onClick events. A test then changes groups, receivers, masks, parents or canvas order, sends
 * pointer events at fixed screen points and compares the counters. Googletest builds a new fixture
 * object for each test, so the counters start at zero, but within one test they add up from tap to
 * tap.
 */
#include "UIFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"

namespace {

// Two overlapping buttons: `under` is drawn first, `over` on top of it.
class TapTest : public UIFixture {
protected:
    engine::Button* under = nullptr;
    engine::Button* over = nullptr;
    int underClicks = 0, overClicks = 0;
    engine::Object* overObject = nullptr;

    // Creation order matters here, since `over` must come after `under` to lie on top. Both are
    // centred on (540, 960): `under` covers x 340..740 and y 760..1160, `over` covers x 440..640
    // and y 860..1060. The tap points in the tests are chosen from these ranges.
    void SetUp() override {
        UIFixture::SetUp();
        under = Box("under", nullptr, {400, 400})->gameObject().AddComponent<engine::Button>();
        overObject = &Box("over", nullptr, {200, 200})->gameObject();
        over = overObject->AddComponent<engine::Button>();
        under->onClick.AddListener([this] { ++underClicks; });
        over->onClick.AddListener([this] { ++overClicks; });
    }
    static constexpr glm::vec2 kCentre{540, 960};
};

TEST_F(TapTest, TheTopmostElementTakesTheTapAndClaimsThePointer) {
    Down(kCentre);
    EXPECT_TRUE(engine.input().pointerClaimed());
    Up(kCentre);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);
    // x = 690 is past the right edge of `over` at 640 but short of the edge of `under` at 740.
    Tap({540 + 150, 960});  // outside `over`, inside `under`
    EXPECT_EQ(underClicks, 1);
}

TEST_F(TapTest, ATapOutsideTheUiIsLeftToTheWorld) {
    Down({20, 20});
    EXPECT_FALSE(engine.input().pointerClaimed());
    EXPECT_FALSE(events.IsPointerOverUI());
    Up({20, 20});
    EXPECT_EQ(overClicks + underClicks, 0);
}

TEST_F(TapTest, ReleasingOutsideThePressedElementIsNoClick) {
    Down(kCentre);
    // The press began on `over`, so a release at a point outside it must not count as a click.
    Up({20, 20});
    EXPECT_EQ(overClicks, 0);
}

// One change to `over` and the clicks expected from a single tap at the centre. setUp is a plain
// function pointer, so the lambdas in the table can't capture anything and get the object as their
// argument.
struct BlockCase {
    const char* name;
    void (*setUp)(engine::Object& over);
    int overClicks, underClicks;
};

class TapBlockingTest : public TapTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(TapBlockingTest, DecidesWhoGetsTheTap) {
    GetParam().setUp(*overObject);
    Tap(kCentre);
    EXPECT_EQ(overClicks, GetParam().overClicks) << GetParam().name;
    EXPECT_EQ(underClicks, GetParam().underClicks) << GetParam().name;
}

// The expected pairs stand for three outcomes. 1, 0 means `over` takes the tap, 0, 1 means it is
// skipped and the tap falls through to `under`, and 0, 0 means `over` swallows the tap without
// clicking. Not being interactable swallows, while not being a raycast target lets through.
INSTANTIATE_TEST_SUITE_P(
    Rules, TapBlockingTest,
    ::testing::Values(
        BlockCase{"group that lets hits through", [](engine::Object& o) { o.AddComponent<engine::CanvasGroup>()->blocksRaycasts = false; }, 0, 1},
        BlockCase{"group not interactable still blocks", [](engine::Object& o) { o.AddComponent<engine::CanvasGroup>()->interactable = false; }, 0, 0},
        BlockCase{"button not interactable", [](engine::Object& o) { o.GetComponent<engine::Button>()->interactable = false; }, 0, 0},
        BlockCase{"input receiver switched off", [](engine::Object& o) { o.AddComponent<engine::GraphicRaycaster>()->SetEnabled(false); }, 0, 1},
        BlockCase{"input receiver on", [](engine::Object& o) { o.AddComponent<engine::GraphicRaycaster>(); }, 1, 0},
        BlockCase{"image not a raycast target", [](engine::Object& o) { o.GetComponent<engine::Image>()->raycastTarget = false; }, 0, 1},
        BlockCase{"element deactivated", [](engine::Object& o) { o.SetActive(false); }, 0, 1},
        BlockCase{"group alpha 0 still takes taps", [](engine::Object& o) { o.AddComponent<engine::CanvasGroup>()->alpha = 0.0f; }, 1, 0}));

TEST_F(TapTest, AGroupAboveSwitchesEveryButtonBelowOff) {
    // Both buttons under one panel whose group is not interactable.
    auto* panel = Element("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // `under` is moved first so that `over` stays the later sibling and remains on top.
    under->gameObject().SetParent(&panel->gameObject());
    overObject->SetParent(&panel->gameObject());
    panel->gameObject().AddComponent<engine::CanvasGroup>()->interactable = false;
    Tap(kCentre);
    // The first tap lands on `over` and this one on the bare part of `under`, so both buttons are
    // tried.
    Tap({540 + 150, 960});
    EXPECT_EQ(overClicks + underClicks, 0);
}

TEST_F(TapTest, AnOuterReceiverSwitchedOffSilencesTheView) {
    auto* view = Element("view", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    under->gameObject().SetParent(&view->gameObject());
    overObject->SetParent(&view->gameObject());
    auto* receiver = view->gameObject().AddComponent<engine::GraphicRaycaster>();
    receiver->SetEnabled(false);
    // With the receiver on the parent off, neither button may claim the press, which leaves the
    // pointer to the world. The tap after switching it on again shows that the buttons themselves
    // were intact.
    Down(kCentre);
    EXPECT_FALSE(engine.input().pointerClaimed());
    Up(kCentre);
    receiver->SetEnabled(true);
    Tap(kCentre);
    EXPECT_EQ(overClicks, 1);
}

TEST_F(TapTest, MasksCutHitsOutsideTheirRect) {
    // A 100 x 100 mask at the centre; `over` (200 x 200) shows only inside it.
    auto* mask = Box("mask", nullptr, {100, 100});
    // The mask's own image is taken out of hit testing, so only the two buttons can receive the
    // taps.
    mask->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    mask->gameObject().AddComponent<engine::RectMask2D>();
    overObject->SetParent(&mask->gameObject(), false);
    Layout();
    Tap({540 + 80, 960});  // inside `over`, outside the mask: falls to `under`
    EXPECT_EQ(overClicks, 0);
    EXPECT_EQ(underClicks, 1);
    // x = 580 is inside the mask, whose right edge is at 590, so `over` gets this tap. The earlier
    // one at 620 was beyond that edge.
    Tap({540 + 40, 960});
    EXPECT_EQ(overClicks, 1);
}

TEST_F(TapTest, AHigherSortOrderCanvasIsHitFirst) {
    engine::Object* top = engine::Object::Create("Popup");
    top->AddComponent<engine::Canvas>()->sortOrder = 10;
    auto* cover = Box("cover", top, {50, 50});
    int coverClicks = 0;
    cover->gameObject().AddComponent<engine::Button>()->onClick.AddListener([&] { ++coverClicks; });
    // Created after the first canvas but also make the first one sort higher: order decides, not creation.
    canvas->sortOrder = 20;
    Tap(kCentre);
    EXPECT_EQ(overClicks, 1);
    // Now the popup's 10 beats the first canvas's 0, so `cover` takes the second tap and
    // overClicks stays at 1 from the first.
    canvas->sortOrder = 0;
    Tap(kCentre);
    EXPECT_EQ(coverClicks, 1);
    EXPECT_EQ(overClicks, 1);
}

TEST_F(TapTest, PointerDownAndUpReachTheButtonOnceEach) {
    int downs = 0, ups = 0;
    over->onPointerDown.AddListener([&] { ++downs; });
    over->onPointerUp.AddListener([&] { ++ups; });
    Down(kCentre);
    // Holding the pointer for three frames must not repeat the down event or drop the pressed
    // state.
    Idle(3);
    EXPECT_TRUE(over->isPressed());
    Up(kCentre);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(over->isPressed());
}

TEST_F(TapTest, AHandlerMayDestroyItsOwnButton) {
    // The object goes away while its own event is being delivered. `over` and `overObject` dangle
    // from then on, so the rest of the test reads only the counters. The release then lands on
    // `under`, which was not the element pressed, and gives no click. Only the later full tap
    // counts for it.
    over->onPointerDown.AddListener([this] { engine::Object::DestroyImmediate(overObject); });
    Down(kCentre);
    Up(kCentre);
    EXPECT_EQ(overClicks, 0);
    EXPECT_EQ(underClicks, 0);
    Tap(kCentre);
    EXPECT_EQ(underClicks, 1);
}

}  // namespace
