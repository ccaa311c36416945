#include "UIFixture.h"

#include <cmath>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace {

// A 400 x 1000 viewport at the centre of the screen holding a 400 x 3000 content, top aligned.
class ScrollRectTest : public UIFixture {
protected:
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    engine::RectTransform* view = nullptr;

    void SetUp() override {
        UIFixture::SetUp();
        view = Box("List", nullptr, {400, 1000});
        view->gameObject().AddComponent<engine::RectMask2D>();
        content = Element("Content", &view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 3000}, {0, 0}, true);
        content->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        scroll->content = content;
        scroll->vertical = true;
        scroll->horizontal = false;
    }
    float ContentY() const { return content->anchoredPosition.y; }

    // One frame with the pointer at `at`, the wheel turned by `notches` and the keys pressed.
    void Frame(glm::vec2 at, glm::vec2 notches, std::vector<engine::ScrollKey> keys = {}) {
        engine.input().BeginFrame();
        engine.input().PointerMove(at);
        engine.input().Scroll(notches);
        for (engine::ScrollKey k : keys) engine.input().PressScrollKey(k);
        engine.Step(kStep);
    }
    void Keys(std::vector<engine::ScrollKey> keys, glm::vec2 at = {540, 960}) { Frame(at, {0, 0}, std::move(keys)); }
};

using K = engine::ScrollKey;

// The view is 1000 high over a content of 3000: a line is an eighth of the view (125), a page the
// view less a line (875), and nothing goes past the ends (2000 hidden).
TEST_F(ScrollRectTest, ScrollKeysMoveByLinesPagesAndToTheEndsAndStopThere) {
    struct Case {
        const char* name;
        std::vector<K> keys;
        float y;
    };
    const Case cases[] = {
        {"down a line", {K::Down}, 125},
        {"down two lines", {K::Down, K::Down}, 250},
        {"up at the top stays", {K::Up}, 0},
        {"page down", {K::PageDown}, 875},
        {"pages stop at the end", {K::PageDown, K::PageDown, K::PageDown}, 2000},
        {"end", {K::End}, 2000},
        {"end then page up", {K::End, K::PageUp}, 1125},
        {"end then home", {K::End, K::Home}, 0},
        {"sideways keys move an upright list nowhere", {K::Left, K::Right}, 0},
    };
    for (const Case& c : cases) {
        scroll->SetVerticalNormalizedPosition(1.0f);
        Keys(c.keys);
        EXPECT_NEAR(ContentY(), c.y, 0.01f) << c.name;
        Idle(30);   // no spring or coasting afterwards
        EXPECT_NEAR(ContentY(), c.y, 0.01f) << c.name;
    }
}

TEST_F(ScrollRectTest, TheWheelOverTheListScrollsItByLinesWithinItsEnds) {
    struct Case {
        const char* name;
        glm::vec2 at;
        float notches;
        float y;
    };
    const Case cases[] = {
        {"a notch down", {540, 960}, -1, 125},
        {"a notch and a half down (a touchpad)", {540, 960}, -1.5f, 187.5f},
        {"up at the top stays", {540, 960}, 1, 0},
        {"a long turn stops at the end", {540, 960}, -40, 2000},
        {"beside the list nothing moves", {100, 960}, -1, 0},
    };
    for (const Case& c : cases) {
        scroll->SetVerticalNormalizedPosition(1.0f);
        Frame(c.at, {0, c.notches});
        EXPECT_NEAR(ContentY(), c.y, 0.01f) << c.name;
    }
    scroll->SetVerticalNormalizedPosition(0.0f);
    Frame({540, 960}, {0, 2});
    EXPECT_NEAR(ContentY(), 1750.0f, 0.01f) << "up from the bottom";
}

TEST_F(ScrollRectTest, KeysGoToTheListThePlayerCanReachAndNotWhileTyping) {
    // Away from the pointer the keys still reach the list...
    Keys({K::Down}, {100, 100});
    EXPECT_NEAR(ContentY(), 125.0f, 0.01f);
    // ...but not while a text field has them...
    engine.input().SetTextEntryWanted(true);
    Keys({K::Down});
    EXPECT_NEAR(ContentY(), 125.0f, 0.01f);
    engine.input().SetTextEntryWanted(false);
    // ...nor once a popup covers it (drawn after it, over the whole screen): the wheel neither.
    auto* cover = Element("Popup", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, true);
    Keys({K::Down}, {100, 100});
    Frame({540, 960}, {0, -1});
    EXPECT_NEAR(ContentY(), 125.0f, 0.01f);
    // A list on the popup takes them instead.
    auto* popupList = Box("PopupList", &cover->gameObject(), {400, 400});
    auto* popupContent = Element("PopupContent", &popupList->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 1200});
    auto* popupScroll = popupList->gameObject().AddComponent<engine::ScrollRect>();
    popupScroll->content = popupContent;
    Keys({K::PageDown}, {100, 100});
    EXPECT_NEAR(popupContent->anchoredPosition.y, 350.0f, 0.01f);
    EXPECT_NEAR(ContentY(), 125.0f, 0.01f);
}

TEST_F(ScrollRectTest, AnUprightWheelOverASidewaysRowMovesThePageAndALoneRowSideways) {
    auto* row = Element("Row", &content->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 300}, {0, -100}, true);
    row->gameObject().AddComponent<engine::RectMask2D>();
    auto* strip = Element("Strip", &row->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {1200, 0}, {0, 0}, true);
    auto* inner = row->gameObject().AddComponent<engine::ScrollRect>();
    inner->content = strip;
    inner->horizontal = true;
    inner->vertical = false;
    const glm::vec2 onRow{540, 1460 - 250};
    Frame(onRow, {0, -1});
    EXPECT_NEAR(ContentY(), 125.0f, 0.01f);
    EXPECT_EQ(strip->anchoredPosition.x, 0.0f);
    // A sideways wheel (a touchpad) moves the row: to the right shows what is on the right.
    Frame(onRow + glm::vec2(0, 125), {1, 0});
    EXPECT_NEAR(strip->anchoredPosition.x, -50.0f, 0.01f);   // a line is an eighth of the 400 wide view
    // Once the page cannot move, the row takes the upright wheel as its own: down goes right.
    scroll->SetEnabled(false);
    Frame(onRow + glm::vec2(0, 125), {0, -2});
    EXPECT_NEAR(strip->anchoredPosition.x, -150.0f, 0.01f);
}

TEST_F(ScrollRectTest, NormalisedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentY(), 2000.0f, 0.01f);  // the content moved up by all that was hidden
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(ContentY(), 1500.0f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewHasNothingToScroll) {
    content->SetSizeDelta({0, 500});
    // It counts as the view's size about its pivot: nothing hidden, so the position reads 0 and
    // setting it moves nothing.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(ContentY(), 0.0f);
}

TEST_F(ScrollRectTest, AReleasedFlickSlowsByTheDecelerationRatePerSecond) {
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    scroll->SetVelocity({0, 1000});
    const float start = ContentY();
    Idle(60);
    // After one second the speed is decelerationRate of what it was, and the distance is the
    // integral of v0 * r^t over that second.
    const float r = scroll->decelerationRate;
    EXPECT_NEAR(scroll->velocity().y, 1000.0f * r, 1000.0f * r * 0.01f);
    const float expected = 1000.0f * (r - 1.0f) / std::log(r);
    EXPECT_NEAR(ContentY() - start, expected, expected * 0.02f);
}

TEST_F(ScrollRectTest, ADragMovesTheContentWithTheFingerAndKeepsItsSpeed) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    const float start = ContentY();
    // 300 pixels up in 10 frames; the drag starts after the first 30 (past the threshold), and the
    // release keeps the list moving.
    Down({540, 800});
    for (int i = 1; i <= 10; ++i) MoveTo({540, 800 + 30.0f * static_cast<float>(i)});
    EXPECT_NEAR(ContentY() - start, 270.0f, 0.5f);
    EXPECT_GT(scroll->velocity().y, 1000.0f);
    Up({540, 1100});
    const float afterDrag = ContentY();
    Idle(30);
    EXPECT_GT(ContentY(), afterDrag + 100.0f);
    Idle(600);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, ElasticMovementPullsAnOverScrolledListBack) {
    scroll->movementType = engine::ScrollRect::MovementType::Elastic;
    // Dragging down at the top stretches less than the finger moves, then springs back.
    Down({540, 900});
    for (int i = 1; i <= 10; ++i) MoveTo({540, 900 - 40.0f * static_cast<float>(i)});
    EXPECT_LT(ContentY(), -10.0f);
    EXPECT_GT(ContentY(), -400.0f);
    Up({540, 500});
    Idle(60);
    EXPECT_NEAR(ContentY(), 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, ClampedMovementNeverPassesTheEnds) {
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    scroll->SetVelocity({0, -5000});  // flung towards the top, where it already is
    for (int i = 0; i < 30; ++i) {
        Idle();
        ASSERT_GE(ContentY(), -0.01f);
    }
    Drag({540, 600}, {540, 1400}, 8);
    Idle(120);
    EXPECT_LE(ContentY(), 2000.01f);
    EXPECT_GT(ContentY(), 700.0f);
}

TEST_F(ScrollRectTest, ValueChangesAreReportedAsNormalisedPositions) {
    std::vector<float> seen;
    scroll->onValueChanged.AddListener([&](glm::vec2 v) { seen.push_back(v.y); });
    Idle();
    scroll->SetVerticalNormalizedPosition(0.5f);
    Idle();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.5f, 1e-4f);
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsAndDoesNotClick) {
    auto* item = Element("Item", &content->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, -400}, true);
    int clicks = 0;
    item->gameObject().AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    // The item spans 860..1060 on screen.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    Drag({540, 960}, {540, 1160}, 10);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(ContentY(), 150.0f);
}

// A list inside a list that hands vertical drags to its parent, as a sideways carousel in a
// vertical page does.
class PassingScroll : public engine::ScrollRect {
    SHARDLANDS_COMPONENT(PassingScroll)
public:
    engine::ScrollRect* parent = nullptr;
    bool passing = false;
    void OnBeginDrag(engine::PointerEventData& e) override {
        passing = std::abs(e.position.y - e.pressPosition.y) > std::abs(e.position.x - e.pressPosition.x);
        if (passing) parent->OnBeginDrag(e);
        else ScrollRect::OnBeginDrag(e);
    }
    void OnDrag(engine::PointerEventData& e) override {
        if (passing) parent->OnDrag(e);
        else ScrollRect::OnDrag(e);
    }
    void OnEndDrag(engine::PointerEventData& e) override {
        if (passing) parent->OnEndDrag(e);
        else ScrollRect::OnEndDrag(e);
    }
};

TEST_F(ScrollRectTest, ANestedListPassesDragsOfTheOtherDirectionToItsParent) {
    auto* row = Element("Row", &content->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 300}, {0, -100}, true);
    row->gameObject().AddComponent<engine::RectMask2D>();
    auto* strip = Element("Strip", &row->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {1200, 0}, {0, 0}, true);
    auto* inner = row->gameObject().AddComponent<PassingScroll>();
    inner->content = strip;
    inner->horizontal = true;
    inner->vertical = false;
    inner->parent = scroll;
    const glm::vec2 onRow{540, 1460 - 250};
    // Each drag starts one step (past the threshold) after the finger went down.
    // (plus the coasting of the frame it is released in).
    Drag(onRow, onRow + glm::vec2(-200, 0), 10);  // sideways: the row moves, the page stays
    EXPECT_LE(strip->anchoredPosition.x, -180.0f);
    EXPECT_GT(strip->anchoredPosition.x, -230.0f);
    EXPECT_NEAR(ContentY(), 0.0f, 0.01f);
    inner->StopMovement();
    const float stripX = strip->anchoredPosition.x;
    Drag(onRow, onRow + glm::vec2(0, 300), 10);   // upwards: the page moves, the row stays
    EXPECT_GE(ContentY(), 270.0f);
    EXPECT_LT(ContentY(), 330.0f);
    EXPECT_EQ(strip->anchoredPosition.x, stripX);
}

}  // namespace
