#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"

using engine::Object;

namespace {

class TransformTest : public EngineFixture {};

// The tolerance is absolute and applied per axis, so a failure names the component that is off.
// The line it reports lies in this helper, not in the calling test.
void ExpectVec(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    Object* parent = Object::Create("parent");
    Object* child = Object::Create("child", parent);
    parent->transform().SetLocalPosition({1, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // Scaled by 2, turned so +Z points along +X, moved by +1 on X.
    ExpectVec(child->transform().position(), {3, 0, 0});
    // The parent itself sits at (1, 0, 0), so a child put there in world space must get a zero
    // local position. This runs the conversion from world to local.
    child->transform().SetPosition({1, 0, 0});
    ExpectVec(child->transform().localPosition(), {0, 0, 0});
    // Holds for any invertible chain, so it tests that the two point conversions undo each other
    // rather than one particular result.
    ExpectVec(child->transform().InverseTransformPoint(child->transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPlacement) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    Object* c = Object::Create("c");
    a->transform().SetPosition({5, 0, 0});
    c->transform().SetPosition({1, 1, 1});
    // With true the world position stays and the local one is recomputed. The new parent is
    // neither turned nor scaled, so that is a plain subtraction: 1 - 5 = -4 on X.
    c->SetParent(a, true);
    ExpectVec(c->transform().position(), {1, 1, 1});
    ExpectVec(c->transform().localPosition(), {-4, 1, 1});
    b->transform().SetPosition({0, 10, 0});
    // With false the local position (-4, 1, 1) is kept and the world position follows the new
    // parent: 1 + 10 = 11 on Y.
    c->SetParent(b, false);
    ExpectVec(c->transform().localPosition(), {-4, 1, 1});
    ExpectVec(c->transform().position(), {-4, 11, 1});
    // The old parent must drop the child as well, or the object would hang in two lists. Find
    // returns a transform, hence the comparison with the address of c's transform.
    EXPECT_EQ(a->children().size(), 0u);
    EXPECT_EQ(b->transform().Find("c"), &c->transform());
}

TEST_F(TransformTest, RotateInWorldSpaceMultipliesFromTheLeft) {
    Object* o = Object::Create("o");
    o->transform().SetEulerAngles({30, 0, 0});
    o->transform().Rotate({0, 1, 0}, 90, engine::Space::World);
    // A quaternion product applies its right factor first, so the tilt about X comes first and the
    // turn about the world Y axis after it.
    glm::quat expected = engine::AngleAxis(90, {0, 1, 0}) * engine::QuatFromEuler({30, 0, 0});
    // q and -q are the same rotation, so the sign of the dot product is dropped. For unit
    // quaternions it is the cosine of half the angle between them; 0.99999 allows about half a
    // degree.
    EXPECT_GT(std::abs(glm::dot(o->transform().rotation(), expected)), 0.99999f);
    // In its own space the same call multiplies from the right.
    Object* p = Object::Create("p");
    p->transform().SetEulerAngles({30, 0, 0});
    p->transform().Rotate({0, 1, 0}, 90, engine::Space::Self);
    glm::quat expectedSelf = engine::QuatFromEuler({30, 0, 0}) * engine::AngleAxis(90, {0, 1, 0});
    EXPECT_GT(std::abs(glm::dot(p->transform().rotation(), expectedSelf)), 0.99999f);
}

TEST_F(TransformTest, RotateInWorldSpaceUnderATurnedParentTurnsAboutTheWorldAxis) {
    // However the parent is turned and scaled, the child's world rotation becomes turn * before,
    // and its world position stays where it was.
    struct Case {
        glm::vec3 parentEuler, parentScale, axis;
        float degrees;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 1, 1}, {0, 1, 0}, 30},
        {{20, 40, 60}, {1, 1, 1}, {1, 0, 0}, -45},
        {{-35, 170, 10}, {2, 2, 2}, {0, 0, 3}, 90},      // an axis that is not unit
        {{80, -20, 5}, {0.5f, 0.5f, 0.5f}, {1, 1, 0}, 12.5f},
    };
    for (const Case& c : cases) {
        Object* parent = Object::Create("parent");
        parent->transform().SetEulerAngles(c.parentEuler);
        parent->transform().SetLocalScale(c.parentScale);
        Object* child = Object::Create("child", parent);
        child->transform().SetLocalPosition({1, 2, 3});
        child->transform().SetLocalEulerAngles({10, 20, 30});
        // Both values are copies taken before the turn, because the expected results are built
        // from them.
        const glm::quat before = child->transform().rotation();
        const glm::vec3 where = child->transform().position();
        child->transform().Rotate(c.axis, c.degrees, engine::Space::World);
        const glm::quat expected = engine::AngleAxis(c.degrees, c.axis) * before;
        EXPECT_GT(std::abs(glm::dot(child->transform().rotation(), expected)), 0.999999f) << c.degrees;
        // The dot product above has only a lower bound, so a quaternion that had grown longer than
        // one could still pass it. This check on the stored local rotation catches that.
        EXPECT_NEAR(glm::length(child->transform().localRotation()), 1.0f, 1e-6f);
        ExpectVec(child->transform().position(), where);
        // The cases share one engine, so this parent is removed before the next case creates
        // another of the same name.
        Object::DestroyImmediate(parent);
    }
}

TEST_F(TransformTest, ATurnRepeatedEveryFrameForAnHourStaysAUnitTurnAboutItsAxis) {
    // A spinning decoration under a turned parent: 216,000 frames of a third of a degree.
    Object* parent = Object::Create("parent");
    parent->transform().SetEulerAngles({15, 30, 0});
    Object* child = Object::Create("child", parent);
    child->transform().SetLocalEulerAngles({10, 20, 30});
    const glm::quat before = child->transform().rotation();
    const int frames = 216000;
    const float step = 1.0f / 3.0f;
    for (int i = 0; i < frames; ++i) child->transform().Rotate({0, 1, 0}, step, engine::Space::World);
    EXPECT_NEAR(glm::length(child->transform().localRotation()), 1.0f, 1e-6f);
    // 72,000 degrees is 200 whole turns: back where it started, give or take the rounding of
    // so many small steps.
    EXPECT_GT(std::abs(glm::dot(child->transform().rotation(), before)), 0.9999f);
    child->transform().Rotate({0, 1, 0}, 90, engine::Space::World);
    EXPECT_GT(std::abs(glm::dot(child->transform().rotation(), engine::AngleAxis(90, {0, 1, 0}) * before)), 0.9999f);
}

TEST_F(TransformTest, InstantiateCopiesTheTreeKeepingLocalLayout) {
    Object* templ = Object::Create("row");
    Object* cell = Object::Create("cell", templ);
    cell->transform().SetLocalPosition({2, 3, 4});
    templ->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    Object* list = Object::Create("list");
    list->transform().SetPosition({100, 0, 0});
    // The new parent stands at x = 100, yet the local scale of 0.5 and the cell's local (2, 3, 4)
    // must come through unchanged.
    Object* copy = Object::Instantiate(*templ, list);
    EXPECT_EQ(copy->parent(), list);
    ExpectVec(copy->transform().localScale(), {0.5f, 0.5f, 0.5f});
    // An assertion that ends the test, because the next line dereferences the found child.
    ASSERT_NE(copy->FindChild("cell"), nullptr);
    ExpectVec(copy->FindChild("cell")->transform().localPosition(), {2, 3, 4});
    // The copy needs a cell of its own; sharing the template's would let a change to one row show
    // in the other.
    EXPECT_NE(copy->FindChild("cell"), cell);
}

TEST_F(TransformTest, SiblingOrderAndPaths) {
    Object* root = Object::Create("root");
    Object* a = Object::Create("a", root);
    Object* b = Object::Create("b", root);
    // Moving b to the front pushes a from index 0 to 1.
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(root->children()[0].get(), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(Object::Create("leaf", a)->path(), "/root/a/leaf");
    EXPECT_EQ(engine.scenes().Find("/root/a/leaf"), a->FindChild("leaf"));
    // Only a is switched off, not the leaf, so the lookup has to take the state of the objects
    // above into account.
    a->SetActive(false);
    EXPECT_EQ(engine.scenes().Find("/root/a/leaf"), nullptr);  // Find sees active objects only
}

// World values are kept between reads; every change above a transform must reach it. The kept
// values must also equal a walk up the chain done afresh, bit for bit.
struct ChangeCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // characters that googletest accepts there.
    const char* name;
    // A plain function pointer, so the lambdas in the list cannot capture and get the objects as
    // arguments. The last one is a separate root that serves as a new parent.
    void (*change)(Object& root, Object& mid, Object& leaf, Object& other);
};

// Multiplies from the root down, grouped as (root * mid) * leaf. Float products depend on their
// grouping, so the exact comparison holds only while the engine multiplies in the same order.
glm::mat4 FreshMatrix(const engine::Transform& t) {
    return t.parent() ? FreshMatrix(*t.parent()) * t.localMatrix() : t.localMatrix();
}
// Normalises after each product but returns a root's rotation as it is. The exact comparison
// depends on the engine rounding at the same points.
glm::quat FreshRotation(const engine::Transform& t) {
    return t.parent() ? glm::normalize(FreshRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}

// Uses WithParamInterface rather than TestWithParam, because TransformTest already derives from
// ::testing::Test and a second such base would be ambiguous.
class KeptWorldValuesTest : public TransformTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(KeptWorldValuesTest, FollowEveryChangeAboveAndEqualAFreshWalk) {
    Object* root = Object::Create("root");
    Object* mid = Object::Create("mid", root);
    Object* leaf = Object::Create("leaf", mid);
    Object* other = Object::Create("other");
    // All three levels get a placement of their own, so leaving one out of the product would
    // change the leaf's result.
    root->transform().SetLocalPosition({1, 2, 3});
    root->transform().SetLocalEulerAngles({10, 20, 30});
    mid->transform().SetLocalPosition({0, 1, 0});
    mid->transform().SetLocalScale({2, 2, 2});
    leaf->transform().SetLocalPosition({0.5f, 0, -1});
    leaf->transform().SetLocalEulerAngles({0, 0, 45});
    other->transform().SetPosition({-7, 0, 4});
    other->transform().SetEulerAngles({0, 90, 0});
    // Read everything once so every level keeps its values.
    const glm::mat4 before = leaf->transform().localToWorldMatrix();
    (void)leaf->transform().rotation();
    (void)mid->transform().localToWorldMatrix();

    GetParam().change(*root, *mid, *leaf, *other);

    const engine::Transform& t = leaf->transform();
    // Guards the comparisons below: if a change had no effect, outdated values would equal fresh
    // ones and the test would prove nothing.
    EXPECT_NE(t.localToWorldMatrix(), before) << "the change did not reach the leaf";
    EXPECT_EQ(t.localToWorldMatrix(), FreshMatrix(t));
    EXPECT_EQ(t.rotation(), FreshRotation(t));
    // The position must equal the parent's fresh matrix applied to the local position as a point,
    // with w = 1. The parent can be dereferenced because no case detaches the leaf from mid.
    EXPECT_EQ(t.position(), glm::vec3(FreshMatrix(*t.parent()) * glm::vec4(t.localPosition(), 1.0f)));
    // A second read gives the same values.
    EXPECT_EQ(t.localToWorldMatrix(), FreshMatrix(t));
}

// The changes cover moving, turning, scaling, looking at a point and changing parent, at the root,
// at mid and at the leaf itself. A new setter that affects world values needs an entry here.
INSTANTIATE_TEST_SUITE_P(Changes, KeptWorldValuesTest, ::testing::Values(
    ChangeCase{"RootMoves", [](Object& r, Object&, Object&, Object&) { r.transform().SetLocalPosition({4, 0, 0}); }},
    ChangeCase{"RootTurnsInTheWorld", [](Object& r, Object&, Object&, Object&) { r.transform().Rotate({0, 1, 0}, 30, engine::Space::World); }},
    ChangeCase{"RootTurnsInItsOwnSpace", [](Object& r, Object&, Object&, Object&) { r.transform().Rotate({1, 0, 0}, 15); }},
    ChangeCase{"MidScales", [](Object&, Object& m, Object&, Object&) { m.transform().SetLocalScale({1, 3, 1}); }},
    ChangeCase{"MidTakesEulerAngles", [](Object&, Object& m, Object&, Object&) { m.transform().SetEulerAngles({0, 0, 90}); }},
    ChangeCase{"MidTranslatesInTheWorld", [](Object&, Object& m, Object&, Object&) { m.transform().Translate({0, 0, 2}, engine::Space::World); }},
    ChangeCase{"MidLooksAt", [](Object&, Object& m, Object&, Object&) { m.transform().LookAt({10, 10, 10}); }},
    ChangeCase{"LeafTakesAWorldRotation", [](Object&, Object&, Object& l, Object&) { l.transform().SetRotation(engine::QuatFromEuler({5, 6, 7})); }},
    ChangeCase{"MidChangesParentKeepingLocal", [](Object&, Object& m, Object&, Object& o) { m.SetParent(&o, false); }},
    ChangeCase{"MidBecomesARootKeepingLocal", [](Object&, Object& m, Object&, Object&) { m.SetParent(nullptr, false); }},
    ChangeCase{"RootMovesAfterMidRead", [](Object& r, Object& m, Object&, Object&) {
        // This move outdates mid and the leaf, and the read that follows refreshes mid alone.
        r.transform().SetLocalPosition({9, 9, 9});
        (void)m.transform().localToWorldMatrix();  // mid is fresh again, the leaf is not
        // The second change has to outdate mid again while the leaf is still waiting from the
        // first one. The leaf's next read must then include both.
        r.transform().SetLocalEulerAngles({0, 45, 0});
    }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TransformTest, ACopyAndAReparentedTreeStartFromTheirNewParents) {
    Object* a = Object::Create("a");
    Object* child = Object::Create("child", a);
    child->transform().SetLocalPosition({1, 0, 0});
    a->transform().SetPosition({10, 0, 0});
    // This read also makes the child keep a world value before the copy and the parent changes
    // below.
    ExpectVec(child->transform().position(), {11, 0, 0});
    Object* b = Object::Create("b");
    b->transform().SetPosition({0, 20, 0});
    // The copy takes a's local (10, 0, 0) under b at (0, 20, 0), so its child lands at (11, 20,
    // 0). A world value carried over from the original would give (11, 0, 0).
    Object* copy = Object::Instantiate(*a, b);
    ExpectVec(copy->FindChild("child")->transform().position(), {11, 20, 0});
    a->SetParent(b, false);
    ExpectVec(child->transform().position(), {11, 20, 0});
    // Becoming a root with the world placement kept must not move the child.
    a->SetParent(nullptr, true);
    ExpectVec(child->transform().position(), {11, 20, 0});
    // Moving the former parent must no longer reach the tree.
    b->transform().SetPosition({0, 0, 0});
    ExpectVec(child->transform().position(), {11, 20, 0});
}

}  // namespace
