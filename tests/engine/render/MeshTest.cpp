/*
 * Checks the geometry a Mesh holds and the world bounds a MeshRenderer derives from it. The mesh
 * tests cover bounds that follow the vertices, refused indices, and Combine, which bakes several
 * transformed parts into one index list. The renderer tests put the same small triangle on objects
 * through a MeshFilter and compare the box after moving, scaling, turning and parenting. Expected
 * corners are worked out by hand from that triangle, so changing its vertices changes nearly all
 * the numbers here.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"

using engine::Mesh;

namespace {

// Counter-clockwise seen from +Z, so its normal is +Z. The unequal sides, 1 along x and 2 along y,
// make swapped axes show up in the bounds.
std::shared_ptr<Mesh> Triangle(glm::vec4 colour = glm::vec4(1, 0, 0, 1)) {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}});
    m->SetColors({colour, colour, colour});
    m->SetIndices({0, 1, 2});
    return m;
}

void ExpectVec(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MeshTest, BoundsFollowTheVertices) {
    auto m = Triangle();
    ExpectVec(m->bounds().min(), {0, 0, 0});
    ExpectVec(m->bounds().max(), {1, 2, 0});
    // The box runs from (-1, -1, -1) to (3, 1, 2). Its centre is the midpoint, x = (-1 + 3) / 2 =
    // 1, and extents are half the size, x = 4 / 2 = 2.
    m->SetVertices({{-1, -1, -1}, {3, 1, 2}});
    ExpectVec(m->bounds().center, {1, 0, 0.5f});
    ExpectVec(m->bounds().extents, {2, 1, 1.5f});
    m->Clear();
    ExpectVec(m->bounds().size(), {0, 0, 0});
    EXPECT_EQ(m->triangleCount(), 0);
}

TEST(MeshTest, IndicesPastTheLastVertexAreRefused) {
    engine::Log::SetQuiet(true);
    engine::Log::ClearErrors();
    auto m = Triangle();
    // With three vertices the highest valid index is 2. One bad index rejects the whole list and
    // leaves the earlier one in place.
    m->SetIndices({0, 1, 3});
    EXPECT_EQ(m->GetIndices(0), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
    engine::Log::SetQuiet(false);
}

TEST(MeshTest, CombineMergesTransformedPartsIntoOneSubMesh) {
    auto red = Triangle({1, 0, 0, 1});
    auto two = std::make_shared<Mesh>();  // two sub-meshes, no colours
    two->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    two->SetIndices({0, 1, 2}, 0);
    two->SetIndices({0, 2, 3}, 1);
    Mesh combined;
    // Parts go in by raw pointer, so red and two must stay alive during the call. Red's three
    // vertices come first, which shifts two's indices by 3: {0, 1, 2} becomes {3, 4, 5} and {0, 2,
    // 3} becomes {3, 5, 6}.
    combined.Combine({{red.get(), glm::translate(glm::mat4(1.0f), {10, 0, 0})},
                      {two.get(), glm::scale(glm::mat4(1.0f), {2, 2, 2})}});
    EXPECT_EQ(combined.subMeshCount(), 1);
    EXPECT_EQ(combined.vertices().size(), 7u);
    EXPECT_EQ(combined.triangleCount(), 3);
    ExpectVec(combined.vertices()[0], {10, 0, 0});
    // Vertex 5 is number 2 of the second part, (1, 1, 0) scaled by 2.
    ExpectVec(combined.vertices()[5], {2, 2, 0});
    EXPECT_EQ(combined.colors()[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(combined.colors()[4], glm::vec4(1.0f)) << "a part without colours gives white";
    EXPECT_EQ(combined.GetIndices(0), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
    ExpectVec(combined.bounds().min(), {0, 0, 0});
    ExpectVec(combined.bounds().max(), {11, 2, 0});
}

TEST(MeshTest, CombineKeepsTheFacingOfMirroredParts) {
    auto tri = Triangle();
    Mesh combined;
    // Mirroring x turns the edge (1, 0, 0) into (-1, 0, 0). With the index order unchanged the
    // cross product's z would be -2, so Combine has to reverse the winding to keep it at +2.
    combined.Combine({{tri.get(), glm::scale(glm::mat4(1.0f), {-1, 1, 1})}});
    const auto& v = combined.vertices();
    const auto& i = combined.GetIndices(0);
    const glm::vec3 n = glm::cross(v[i[1]] - v[i[0]], v[i[2]] - v[i[0]]);
    EXPECT_GT(n.z, 0.0f) << "same winding as the source triangle (whose normal is +Z)";
}

class RendererBoundsTest : public EngineFixture {};

TEST_F(RendererBoundsTest, WorldBoundsOfTransformedMeshes) {
    struct Case {
        const char* what;
        glm::vec3 position, euler, scale;
        glm::vec3 min, max;
    };
    // The triangle spans (0..1, 0..2, 0).
    const Case cases[] = {
        {"moved", {5, 0, -1}, {0, 0, 0}, {1, 1, 1}, {5, 0, -1}, {6, 2, -1}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 1}, {0, 0, 0}, {2, 6, 0}},
        {"turned 90 about Z", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {-2, 0, 0}, {0, 1, 0}},
        {"turned 90 about Y", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, -1}, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Object* o = engine::Object::Create("piece");
        o->transform().SetPosition(c.position);
        o->transform().SetEulerAngles(c.euler);
        o->transform().SetLocalScale(c.scale);
        o->AddComponent<engine::MeshFilter>()->SetSharedMesh(Triangle());
        auto* r = o->AddComponent<engine::MeshRenderer>();
        ExpectVec(r->bounds().min(), c.min);
        ExpectVec(r->bounds().max(), c.max);
        engine::Object::DestroyImmediate(o);
    }
}

TEST_F(RendererBoundsTest, BoundsOfAChildFollowItsParent) {
    engine::Object* root = engine::Object::Create("root");
    root->transform().SetPosition({0, 10, 0});
    root->transform().SetLocalScale({2, 2, 2});
    engine::Object* child = engine::Object::Create("child", root);
    child->transform().SetLocalPosition({1, 0, 0});
    child->AddComponent<engine::MeshFilter>()->SetSharedMesh(Triangle());
    auto* r = child->AddComponent<engine::MeshRenderer>();
    // The parent's scale acts on the child's offset as well as on its mesh: x starts at 1 * 2 = 2
    // and ends at 2 + 1 * 2 = 4, while y runs from 10 to 10 + 2 * 2 = 14.
    ExpectVec(r->bounds().min(), {2, 10, 0});
    ExpectVec(r->bounds().max(), {4, 14, 0});
}

}  // namespace
