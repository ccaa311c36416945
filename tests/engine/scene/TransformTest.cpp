#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"

using engine::Object;

namespace {

class TransformTest : public EngineFixture {};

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
    child->transform().SetPosition({1, 0, 0});
    ExpectVec(child->transform().localPosition(), {0, 0, 0});
    ExpectVec(child->transform().InverseTransformPoint(child->transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPlacement) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    Object* c = Object::Create("c");
    a->transform().SetPosition({5, 0, 0});
    c->transform().SetPosition({1, 1, 1});
    c->SetParent(a, true);
    ExpectVec(c->transform().position(), {1, 1, 1});
    ExpectVec(c->transform().localPosition(), {-4, 1, 1});
    b->transform().SetPosition({0, 10, 0});
    c->SetParent(b, false);
    ExpectVec(c->transform().localPosition(), {-4, 1, 1});
    ExpectVec(c->transform().position(), {-4, 11, 1});
    EXPECT_EQ(a->children().size(), 0u);
    EXPECT_EQ(b->transform().Find("c"), &c->transform());
}

TEST_F(TransformTest, RotateInWorldSpaceMultipliesFromTheLeft) {
    Object* o = Object::Create("o");
    o->transform().SetEulerAngles({30, 0, 0});
    o->transform().Rotate({0, 1, 0}, 90, engine::Space::World);
    glm::quat expected = engine::AngleAxis(90, {0, 1, 0}) * engine::QuatFromEuler({30, 0, 0});
    EXPECT_GT(std::abs(glm::dot(o->transform().rotation(), expected)), 0.99999f);
    // In its own space the same call multiplies from the right.
    Object* p = Object::Create("p");
    p->transform().SetEulerAngles({30, 0, 0});
    p->transform().Rotate({0, 1, 0}, 90, engine::Space::Self);
    glm::quat expectedSelf = engine::QuatFromEuler({30, 0, 0}) * engine::AngleAxis(90, {0, 1, 0});
    EXPECT_GT(std::abs(glm::dot(p->transform().rotation(), expectedSelf)), 0.99999f);
}

TEST_F(TransformTest, InstantiateCopiesTheTreeKeepingLocalLayout) {
    Object* templ = Object::Create("row");
    Object* cell = Object::Create("cell", templ);
    cell->transform().SetLocalPosition({2, 3, 4});
    templ->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    Object* list = Object::Create("list");
    list->transform().SetPosition({100, 0, 0});
    Object* copy = Object::Instantiate(*templ, list);
    EXPECT_EQ(copy->parent(), list);
    ExpectVec(copy->transform().localScale(), {0.5f, 0.5f, 0.5f});
    ASSERT_NE(copy->FindChild("cell"), nullptr);
    ExpectVec(copy->FindChild("cell")->transform().localPosition(), {2, 3, 4});
    EXPECT_NE(copy->FindChild("cell"), cell);
}

TEST_F(TransformTest, SiblingOrderAndPaths) {
    Object* root = Object::Create("root");
    Object* a = Object::Create("a", root);
    Object* b = Object::Create("b", root);
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(root->children()[0].get(), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(Object::Create("leaf", a)->path(), "/root/a/leaf");
    EXPECT_EQ(engine.scenes().Find("/root/a/leaf"), a->FindChild("leaf"));
    a->SetActive(false);
    EXPECT_EQ(engine.scenes().Find("/root/a/leaf"), nullptr);  // Find sees active objects only
}

}  // namespace
