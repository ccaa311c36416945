#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITweenAnimation.h"
#include "engine/ui/UIFixture.h"
#include "src/ui/AutoReferenceResolutionMatch.h"
#include "src/ui/EntranceAnimation.h"
#include "src/ui/ScrollRectEx01.h"
#include "src/ui/ScrollRectSnap01.h"
#include "src/ui/UIButtonTweenAll.h"
#include "src/ui/UIToggledObjects.h"

namespace {

TEST(AutoReferenceResolutionMatch, WideScreensMatchHeightTallOnesWidth) {
    // The switch lies at a width to height ratio of one half: 1000x2000 is exactly 0.5 and still
    // gives 0, while 1001x2000, at 0.5005, gives 1. A height of 0 has no ratio and must give 0.
    struct Case {
        int w, h;
        float match;
    } cases[] = {{1080, 1920, 1.0f}, {1080, 2340, 0.0f}, {1000, 2000, 0.0f}, {1001, 2000, 1.0f}, {1920, 1080, 1.0f}, {100, 0, 0.0f}};
    for (const auto& c : cases) EXPECT_EQ(AutoReferenceResolutionMatch::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
}

class WidgetTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // A tween left running would otherwise advance with this test's frames.
        engine::TweenManager::Main().KillAll();
    }
    void TearDown() override {
        engine::TweenManager::Main().KillAll();
        UIFixture::TearDown();
    }
};

TEST_F(WidgetTest, ResolutionMatchSetsTheScalerWhenCreated) {
    SetScreen(1080, 2340);
    engine::Object* o = engine::Object::Create("Canvas2");
    // The object stays inactive while it is put together, so the match component first wakes with
    // the scaler already beside it.
    o->SetActive(false);
    auto* s = o->AddComponent<engine::CanvasScaler>();
    // 0.5 is neither of the two possible results, so reading 0 later proves that the component
    // wrote the value (1080 / 2340 is about 0.46, below one half).
    s->matchWidthOrHeight = 0.5f;
    o->AddComponent<AutoReferenceResolutionMatch>();
    o->SetActive(true);
    EXPECT_EQ(s->matchWidthOrHeight, 0.0f);
}

TEST_F(WidgetTest, ButtonGrowsWhilePressedAndShrinksBackFromWhereverItWas) {
    engine::RectTransform* box = Box("Button", nullptr, {200, 100});
    auto* tween = box->gameObject().AddComponent<UIButtonTweenAll>();
    engine::PointerEventData e;
    tween->OnPointerDown(e);
    Frames(3);   // 0.05 s of the 0.1 s grow
    const float mid = box->transform().localScale().x;
    EXPECT_GT(mid, 1.0f);
    EXPECT_LT(mid, 1.1f);
    tween->OnPointerUp(e);
    // One frame is enough to tell the two cases apart: a release that first jumped to the full 1.1
    // would show a scale above mid here.
    Frames(1);
    EXPECT_LT(box->transform().localScale().x, mid) << "shrinks from where the grow was";
    // Ten frames are about 0.17 s, longer than the 0.1 s tween, so the resting scale is read and
    // not a value on the way.
    Frames(10);
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.0f);
    tween->OnPointerDown(e);
    Frames(10);
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.1f);
}

TEST_F(WidgetTest, ToggledObjectsFollowTheToggle) {
    engine::RectTransform* t = Box("Switch", nullptr, {200, 100});
    engine::Object* onLook = engine::Object::Create("On", &t->gameObject());
    engine::Object* offLook = engine::Object::Create("Off", &t->gameObject());
    t->gameObject().SetActive(false);
    auto* toggle = t->gameObject().AddComponent<engine::Toggle>();
    auto* looks = t->gameObject().AddComponent<UIToggledObjects>();
    // Both lists are filled while the object is off, before the component can wake and use them.
    looks->active = {onLook};
    looks->deactive = {offLook};
    t->gameObject().SetActive(true);
    toggle->SetIsOn(true);
    EXPECT_TRUE(onLook->activeSelf());
    EXPECT_FALSE(offLook->activeSelf());
    toggle->SetIsOn(false);
    EXPECT_FALSE(onLook->activeSelf());
    EXPECT_TRUE(offLook->activeSelf());
}

TEST_F(WidgetTest, PlayForwardReplaysOnlyTheElementsOwnAnimations) {
    engine::RectTransform* panel = Box("Panel", nullptr, {400, 400});
    engine::RectTransform* child = Box("Child", &panel->gameObject(), {100, 100});
    panel->gameObject().SetActive(false);   // the animations are set up before they first wake
    for (engine::RectTransform* r : {panel, child}) {
        auto* a = r->gameObject().AddComponent<engine::UITweenAnimation>();
        a->kind = engine::UITweenAnimation::Kind::Scale;
        a->value = glm::vec3(0.5f);
        a->duration = 0.5f;
        a->playOnEnable = false;
    }
    panel->gameObject().SetActive(true);
    Frames(1);
    EntranceAnimation::PlayForward(panel->gameObject());
    Frames(6);
    EXPECT_LT(panel->transform().localScale().x, 1.0f) << "rewound to its start and playing";
    EXPECT_FLOAT_EQ(child->transform().localScale().x, 1.0f) << "children are left alone";
    Frames(40);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
}

// A vertical list with a horizontal list nested in it.
class NestedListTest : public WidgetTest {
protected:
    engine::ScrollRect* outer = nullptr;
    ScrollRectSnap01* snap = nullptr;
    ScrollRectEx01* inner = nullptr;
    engine::RectTransform* outerContent = nullptr;
    engine::RectTransform* innerContent = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        engine::RectTransform* view = Box("Outer", nullptr, {800, 1200});
        // The content is 3000 high in a view of 1200, which leaves 1800 units to scroll.
        outerContent = Element("Content", &view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 3000});
        outer = view->gameObject().AddComponent<engine::ScrollRect>();
        outer->content = outerContent;
        outer->vertical = true;
        outer->horizontal = false;
        // Without inertia the content stops where the drag leaves it, so the tests can read its
        // position straight away.
        outer->inertia = false;
        snap = view->gameObject().AddComponent<ScrollRectSnap01>();
        engine::RectTransform* row = Element("Row", &outerContent->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 400}, {0, -100}, true);
        // At 3000 wide in a row as wide as the 800 view, the inner content has 2200 units of
        // sideways travel.
        innerContent = Element("Content", &row->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {3000, 0});
        inner = row->gameObject().AddComponent<ScrollRectEx01>();
        inner->content = innerContent;
        inner->horizontal = true;
        inner->vertical = false;
        inner->inertia = false;
        // This has to follow the creation of both the outer scroll rect and the snap, since the
        // row passes up-and-down drags to them.
        inner->SetParent(outer, snap);
        // RowCentre reads the row's screen rectangle, which depends on this layout pass.
        Layout();
    }
    glm::vec2 RowCentre() const { return inner->gameObject().GetComponent<engine::RectTransform>()->screenRect().center(); }
};

TEST_F(NestedListTest, ASidewaysDragScrollsTheInnerListOnly) {
    const glm::vec2 p = RowCentre();
    const glm::vec2 before = outerContent->anchoredPosition;
    // The drag goes 300 sideways and 40 up. The smaller part must be dropped altogether, which is
    // why the outer position is compared exactly.
    Drag(p, p + glm::vec2(-300, 40), 10);
    EXPECT_EQ(inner->direction(), ScrollRectEx01::Direction::Horizontal);
    EXPECT_LT(innerContent->anchoredPosition.x, -100.0f);
    EXPECT_EQ(outerContent->anchoredPosition, before);
}

TEST_F(NestedListTest, AnUpAndDownDragGoesToTheParentAndItsSnap) {
    const glm::vec2 p = RowCentre();
    Drag(p, p + glm::vec2(30, 300), 10);
    EXPECT_EQ(inner->direction(), ScrollRectEx01::Direction::Vertical);
    EXPECT_GT(outerContent->anchoredPosition.y, 100.0f) << "the parent list moved up";
    EXPECT_NEAR(innerContent->anchoredPosition.x, 0.0f, 0.5f) << "no sideways movement reached the inner list";
    // The parent's snap must get the end of the drag as well as its start, or it would still count
    // as dragging.
    EXPECT_FALSE(snap->dragging());
    EXPECT_EQ(snap->dragDirection(), ScrollRectSnap01::Direction::Down) << "ended higher than it began";
}

TEST_F(NestedListTest, AnExactlyDiagonalStartKeepsTheDirectionOpen) {
    engine::PointerEventData e;
    e.position = RowCentre();
    inner->OnBeginDrag(e);
    // Equal movement on both axes picks neither. The event is reused, so the next step brings the
    // total to (21, 30), and the direction left open is then settled as vertical.
    e.position += glm::vec2(20, 20);
    inner->OnDrag(e);
    EXPECT_EQ(inner->direction(), ScrollRectEx01::Direction::None);
    e.position += glm::vec2(1, 10);
    inner->OnDrag(e);
    EXPECT_EQ(inner->direction(), ScrollRectEx01::Direction::Vertical);
}

TEST_F(NestedListTest, SnapGlidesToTheEndOnlyNearItAndAfterAnUpwardDrag) {
    struct Case {
        float start;
        ScrollRectSnap01::Direction direction;   // set by a drag that ended higher (Down) or lower (None)
        bool glides;
    } cases[] = {{0.3f, ScrollRectSnap01::Direction::Down, true},
                 {0.4f, ScrollRectSnap01::Direction::Down, true},
                 {0.6f, ScrollRectSnap01::Direction::Down, false},
                 {0.3f, ScrollRectSnap01::Direction::None, false}};
    // The snap keeps its direction between cases, so each case makes its own short drag first and
    // asserts the result before relying on it.
    for (const auto& c : cases) {
        engine::PointerEventData e;
        e.position = {0, 500};
        snap->OnBeginDrag(e);
        e.position.y += c.direction == ScrollRectSnap01::Direction::Down ? 50.0f : -50.0f;
        snap->OnEndDrag(e);
        ASSERT_EQ(snap->dragDirection(), c.direction);
        // The position is set after the drag, so each case starts from exactly its own value.
        outer->SetVerticalNormalizedPosition(c.start);
        snap->Step(1.0f / 60.0f);
        const float after = outer->verticalNormalizedPosition();
        // One step of 1/60 s takes off 4/60 of the distance to 0, the end of the list: 0.3 becomes
        // 0.28 and 0.4 becomes about 0.373. The limit for gliding lies somewhere between 0.4 and
        // 0.6.
        if (c.glides) EXPECT_NEAR(after, c.start * (1.0f - 4.0f / 60.0f), 1e-3f) << c.start;
        else EXPECT_NEAR(after, c.start, 1e-4f) << c.start;
    }
}

}  // namespace
