/*
 * Checks the decisions the render system makes on the CPU, without a GL context: which cameras
 * run, which pieces pass the layer, visibility and view tests, and in what order overlays are
 * called. Tests build a scene from Piece() and cameras, call RenderFrame with a screen size and
 * read the counters in stats(), which describe the last frame only. Since the system keeps results
 * between frames, several tests change the scene step by step and draw again after each step. The
 * last test leaves frames aside and checks how a copied renderer shares its material.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Gpu.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"

using engine::Object;

namespace {

// Without a GL context the frame is still walked, sorted and counted, and the overlays run.
class RenderSystemHeadlessTest : public EngineFixture {
protected:
    // GoogleTest builds a new fixture for each test, so overlays and kept scene data do not carry
    // over from one test to the next.
    engine::RenderSystem renderer;

    // Makes an object with a right triangle whose sides along x and y are 1 long. Its position is
    // the corner at the right angle, so it reaches one unit to the right and one up from there,
    // which the culling numbers below depend on. A null material is allowed.
    engine::MeshRenderer* Piece(int layer, std::shared_ptr<engine::Material> material) {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        mesh->SetIndices({0, 1, 2});
        Object* o = Object::Create("piece");
        o->SetLayer(layer);
        o->transform().SetPosition({0, 0, 5});  // in front of a camera at the origin
        o->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
};

TEST_F(RenderSystemHeadlessTest, CountsWhatEachCameraWouldDraw) {
    // With a GPU the draw call count below would not be 0, so the test first makes sure that none
    // is in use.
    ASSERT_FALSE(engine::Gpu::available());
    auto material = engine::Material::Create("Velomar/UnlitVertexColor");
    auto* all = Object::Create("all")->AddComponent<engine::Camera>();
    // The UI camera sees layer 5 only, while the other keeps its default mask and sees both
    // visible pieces. The counter adds up over cameras: 2 + 1 = 3, with the piece on layer 5
    // counted twice.
    auto* ui = Object::Create("ui")->AddComponent<engine::Camera>();
    ui->cullingMask = 1u << 5;
    ui->depth = 1;
    Piece(0, material);
    Piece(5, material);
    engine::MeshRenderer* hidden = Piece(0, material);
    hidden->gameObject().SetActive(false);
    engine::MeshRenderer* disabled = Piece(5, material);
    disabled->SetEnabled(false);
    Piece(0, nullptr);  // no material: nothing to draw
    int overlays = 0;
    renderer.AddOverlay([&](engine::Canvas2D& canvas) {
        ++overlays;
        EXPECT_EQ(canvas.screenWidth(), 720);
    });
    renderer.RenderFrame(720, 1280);
    EXPECT_EQ(renderer.stats().cameras, 2);
    EXPECT_EQ(renderer.stats().renderers, 3) << "two pieces for the first camera, one for the UI camera";
    EXPECT_EQ(renderer.stats().drawCalls, 0);
    // Overlays belong to the frame and not to a camera, so two cameras still give one call.
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(engine::Camera::screenWidth(), 720);
    EXPECT_EQ(engine::Camera::screenHeight(), 1280);
    all->SetEnabled(false);
    renderer.RenderFrame(720, 1280);
    EXPECT_EQ(renderer.stats().cameras, 1);
    EXPECT_EQ(renderer.stats().renderers, 1);
}

TEST_F(RenderSystemHeadlessTest, WhatIsDrawnFollowsEveryChangeBetweenFrames) {
    // The render system keeps what it found while the scene does not change; each change must
    // still show in the next frame.
    auto material = engine::Material::Create("Velomar/UnlitVertexColor");
    Object::Create("camera")->AddComponent<engine::Camera>();
    engine::MeshRenderer* a = Piece(0, material);
    engine::MeshRenderer* b = Piece(0, material);
    // Draws a frame and returns how many renderers it counted; each call stands for the next frame
    // after a change.
    const auto drawn = [&] {
        renderer.RenderFrame(720, 1280);
        return renderer.stats().renderers;
    };
    EXPECT_EQ(drawn(), 2);
    // The second frame without any change is the one that can be answered from what was kept.
    EXPECT_EQ(drawn(), 2);
    b->SetEnabled(false);
    EXPECT_EQ(drawn(), 1);
    b->SetEnabled(true);
    a->gameObject().SetActive(false);
    EXPECT_EQ(drawn(), 1);
    a->gameObject().SetActive(true);
    Piece(0, material);
    EXPECT_EQ(drawn(), 3);
    // A new mesh on the same filter, with no change to the tree.
    a->gameObject().GetComponent<engine::MeshFilter>()->SetSharedMesh(std::make_shared<engine::Mesh>());
    EXPECT_EQ(drawn(), 2) << "an empty mesh draws nothing";
    Object::DestroyImmediate(&b->gameObject());
    EXPECT_EQ(drawn(), 1);
    // Removes only the component and leaves its object in the scene. Its mesh was already empty,
    // so the count must stay at 1.
    engine::Component::DestroyImmediate(a);
    EXPECT_EQ(drawn(), 1) << "the renderer that is left is the third piece";
}

TEST_F(RenderSystemHeadlessTest, RenderersOutsideTheViewAreCulled) {
    struct Case {
        const char* what;
        bool orthographic;
        glm::vec3 position;
        bool drawn;
    };
    // Camera at the origin looking along +Z; the piece is a unit triangle at the position.
    const Case cases[] = {
        {"in front", false, {0, 0, 5}, true},
        {"behind", false, {0, 0, -5}, false},
        {"far to the right", false, {50, 0, 5}, false},
        {"just reaching into the left edge", false, {-2.5f, 0, 5}, true},   // the edge is at x = -1.62
        {"just past the left edge", false, {-2.7f, 0, 5}, false},
        {"past the far plane", false, {0, 0, 2000}, false},
        {"orthographic, inside", true, {2, 4, 5}, true},
        {"orthographic, above", true, {0, 7, 5}, false},
    };
    auto material = engine::Material::Create("Velomar/UnlitVertexColor");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* cam = Object::Create("cam")->AddComponent<engine::Camera>();
        cam->orthographic = c.orthographic;
        engine::MeshRenderer* piece = Piece(0, material);
        piece->transform().SetPosition(c.position);
        // The screen size sets the aspect ratio of 1080 / 1920 = 0.5625, and with it the side
        // edges that the cases are measured against.
        renderer.RenderFrame(1080, 1920);
        EXPECT_EQ(renderer.stats().renderers, c.drawn ? 1 : 0);
        EXPECT_EQ(renderer.stats().culled, c.drawn ? 0 : 1);
        // The next case makes its own camera and piece; leftovers would add to both counters.
        Object::DestroyImmediate(&cam->gameObject());
        Object::DestroyImmediate(&piece->gameObject());
    }
}

TEST_F(RenderSystemHeadlessTest, APieceRunIsCulledAsAWholeAndCountsEveryPiece) {
    // Forty pieces side by side under one body, all with the body's facing: one kept run.
    auto material = engine::Material::Create("Velomar/UnlitVertexColor");
    Object::Create("camera")->AddComponent<engine::Camera>();
    Object* body = Object::Create("body");
    for (int i = 0; i < 40; ++i) {
        engine::MeshRenderer* piece = Piece(0, material);
        piece->transform().SetParent(&body->transform(), false);
        // Replaces the z = 5 that Piece() set, so the depth comes from the body alone. The corners
        // run from x = -3.0 to 2.85 and the triangles reach one unit further, so the whole run
        // spans -3.0 to 3.85.
        piece->transform().SetLocalPosition({0.15f * static_cast<float>(i - 20), 0, 0});
    }
    struct Case {
        const char* what;
        glm::vec3 bodyPosition;
        int renderers, culled;
    };
    // With the body at x = -5 the run spans -8 to -1.15 and crosses the edge at -2.6. All 40
    // pieces count as drawn, even those that lie fully outside on their own.
    const Case cases[] = {
        {"in front", {0, 0, 8}, 40, 0},
        {"partly in view: every piece is drawn", {-5.0f, 0, 8}, 40, 0},  // the view's edge is at x = -2.6
        {"behind the camera", {0, 0, -8}, 0, 40},
        {"far to the side", {60, 0, 8}, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        body->transform().SetPosition(c.bodyPosition);
        renderer.RenderFrame(1080, 1920);
        EXPECT_EQ(renderer.stats().renderers, c.renderers);
        EXPECT_EQ(renderer.stats().culled, c.culled);
    }
    // One piece turned on its own splits the run: it is culled alone, the runs on each side as wholes.
    body->transform().GetChild(20)->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
    renderer.RenderFrame(1080, 1920);
    EXPECT_EQ(renderer.stats().culled, 40);
    // The left run now ends at -5 - 0.15 + 1 = -4.15, short of the edge at -2.6, while the right
    // run reaches -1.15. That gives 19 drawn and 20 + 1 culled.
    body->transform().SetPosition({-5.0f, 0, 8});
    renderer.RenderFrame(1080, 1920);
    EXPECT_EQ(renderer.stats().renderers, 19) << "the run right of the turned piece reaches into the view";
    EXPECT_EQ(renderer.stats().culled, 21) << "the run left of it and the piece itself do not";
    // A piece of the left run moves into the view: the whole run is drawn.
    body->transform().GetChild(0)->SetLocalPosition({5, 0, 0});
    renderer.RenderFrame(1080, 1920);
    EXPECT_EQ(renderer.stats().renderers, 39);
    EXPECT_EQ(renderer.stats().culled, 1);
    EXPECT_EQ(renderer.stats().rewrittenPieces, 0) << "no vertices are written without a GPU";
}

// The overlay with order 2 is added before the one with order 1, so "ab" proves that the order
// number decides and not the time of adding. AddOverlay returns the id that RemoveOverlay takes.
TEST_F(RenderSystemHeadlessTest, OverlaysRunInOrderAndCanBeRemoved) {
    std::string calls;
    renderer.AddOverlay([&](engine::Canvas2D&) { calls += "b"; }, 2);
    const int first = renderer.AddOverlay([&](engine::Canvas2D&) { calls += "a"; }, 1);
    renderer.RenderFrame(10, 10);
    EXPECT_EQ(calls, "ab");
    renderer.RemoveOverlay(first);
    renderer.RenderFrame(10, 10);
    EXPECT_EQ(calls, "abb");
}

TEST_F(RenderSystemHeadlessTest, InstantiatedRendererSharesMaterialsButNotInstances) {
    auto shared = engine::Material::Create("Velomar/UnlitVertexColor");
    engine::MeshRenderer* original = Piece(0, shared);
    // Gives the original a material instance of its own before it is copied, so the copy can be
    // checked against that instance and not just the shared material.
    auto instance = original->material();
    Object* copy = Object::Instantiate(original->gameObject());
    auto* copied = copy->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    // This must be read before copied->material(), since that call gives the copy its own
    // instance.
    EXPECT_EQ(copied->sharedMaterial(), instance) << "the copy draws with what the original drew with";
    EXPECT_NE(copied->material(), instance) << "but its own material() is a new instance";
    // Asking again returns the same instance, and the copy getting its own has not disturbed it.
    EXPECT_EQ(original->material(), instance);
}

}  // namespace
