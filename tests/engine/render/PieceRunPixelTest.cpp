// A body's small pieces that share one local rotation are kept in a buffer of their own between
// frames. Every change to a piece between two frames must show in the next frame exactly as the
// pieces drawn one by one (no batching) show it.
#include <glm/gtc/quaternion.hpp>

#include <functional>

#include "GpuFixture.h"
#include "engine/core/MathUtil.h"

using engine::Material;
using engine::Object;

namespace {

constexpr int kColumns = 8, kRows = 5;  // 40 pieces

// Provides bodies made of small pieces, plus the reference drawing they are compared with. Body
// reads the material member when it is called, so a test that wants another material must assign
// it first.
class PieceRunPixelTest : public GpuFixture {
protected:
    std::shared_ptr<Material> material = Material::Create("Velomar/UnlitVertexColor");
    // Made before a case draws its first frame, so the case that assigns it hands over a material
    // that is not new.
    std::shared_ptr<Material> spare;
    // Computed once and given to all pieces, so their rotations are bit for bit equal and they can
    // share a run.
    const glm::quat facing = engine::QuatFromEuler({8.0f, -12.0f, 25.0f});

    // A turned, scaled body with a grid of one-triangle pieces, all with the same local rotation.
    Object* Body(const char* name, glm::vec3 position, float hue) {
        Object* body = Object::Create(name);
        body->transform().SetPosition(position);
        body->transform().SetEulerAngles({0.0f, 0.0f, -15.0f});
        body->transform().SetLocalScale({1.1f, 0.9f, 1.0f});
        for (int i = 0; i < kColumns; ++i)
            for (int j = 0; j < kRows; ++j) {
                auto mesh = std::make_shared<engine::Mesh>();
                // The colour encodes the grid place in red and green and the body in blue, so a
                // piece drawn at the wrong place or from the wrong data changes pixels.
                const glm::vec4 c((i + 0.5f) / kColumns, (j + 0.5f) / kRows, hue, 1);
                mesh->SetVertices({{-0.1f, -0.08f, 0}, {0.1f, -0.08f, 0}, {0, 0.11f, 0}});
                mesh->SetColors({c, c, c});
                mesh->SetIndices({0, 1, 2});
                engine::MeshRenderer* r = AddModel(mesh, material, "piece");
                r->transform().SetParent(&body->transform(), false);
                // The last term gives depths from 0 to 0.04 that differ between direct neighbours.
                // For i = 1, j = 2 it is 13 % 5 = 3, so 0.03.
                r->transform().SetLocalPosition({-0.8f + 0.23f * i, -0.55f + 0.27f * j, 0.01f * ((i * 7 + j * 3) % 5)});
                r->transform().SetLocalRotation(facing);
            }
        return body;
    }
    static engine::Transform& Piece(Object* body, int index) { return *body->transform().GetChild(index); }

    // The same scene drawn with every piece on its own, which is what the kept buffer must match.
    engine::CapturedFrame DrawOneByOne() {
        // A limit of 0 turns batching off for one frame, and the old limit is put back so later
        // frames batch again. This draws through the same renderer, so read the stats of a batched
        // frame before calling it.
        const int limit = renderer.batchVertexLimit();
        renderer.SetBatchVertexLimit(0);
        auto frame = Draw();
        renderer.SetBatchVertexLimit(limit);
        return frame;
    }
    // Counts pixels, not bytes: a pixel counts once if at least one of its three channels is off
    // by more than the tolerance. Both frames must have the same size, since only the first one
    // bounds the loop.
    static int Differing(const engine::CapturedFrame& a, const engine::CapturedFrame& b, int tolerance = 2) {
        int n = 0;
        for (size_t k = 0; k + 2 < a.rgb.size(); k += 3)
            n += std::abs(a.rgb[k] - b.rgb[k]) > tolerance || std::abs(a.rgb[k + 1] - b.rgb[k + 1]) > tolerance ||
                 std::abs(a.rgb[k + 2] - b.rgb[k + 2]) > tolerance;
        return n;
    }
};

TEST_F(PieceRunPixelTest, ASteadyRunIsKeptAndDrawsWhatThePiecesDrawOneByOne) {
    MakeCamera({0, 0, 0, 1});
    Object* body = Body("body", {0, 0, 0}, 0.3f);
    const auto oneByOne = DrawOneByOne();
    const auto first = Draw();
    EXPECT_EQ(renderer.stats().keptRuns, 1);
    EXPECT_EQ(renderer.stats().keptTriangles, kColumns * kRows);
    // Although a frame was drawn one by one before this, it filled no kept buffer, so all 40
    // pieces are written now.
    EXPECT_EQ(renderer.stats().rewrittenPieces, kColumns * kRows) << "the first frame writes every piece";
    EXPECT_EQ(renderer.stats().renderers, kColumns * kRows);
    EXPECT_EQ(renderer.stats().drawCalls, 1);
    const auto second = Draw();
    EXPECT_EQ(renderer.stats().rewrittenPieces, 0) << "nothing changed, nothing is written";
    // Two frames from the same kept buffer must match byte for byte, while the comparison with
    // single pieces allows small rounding differences.
    EXPECT_EQ(second.rgb, first.rgb);
    EXPECT_EQ(Differing(second, oneByOne), 0);
    // The body turns and every piece takes a new shared facing: still nothing to write.
    body->transform().SetEulerAngles({10.0f, 20.0f, 40.0f});
    const glm::quat turned = engine::QuatFromEuler({-5.0f, 30.0f, 60.0f});
    // All pieces change together, so the run holds. That nothing is rewritten shows that neither
    // the body's transform nor the shared rotation is baked into the kept vertices.
    for (int i = 0; i < body->transform().childCount(); ++i) Piece(body, i).SetLocalRotationNormalized(turned);
    const auto afterTurn = Draw();
    EXPECT_EQ(renderer.stats().rewrittenPieces, 0);
    EXPECT_EQ(renderer.stats().keptRuns, 1);
    EXPECT_GT(Differing(afterTurn, second), 100) << "the turn shows";
    EXPECT_EQ(Differing(afterTurn, DrawOneByOne()), 0);
}

TEST_F(PieceRunPixelTest, EveryChangeToAPieceShowsInTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(Object* body, Object* other)> change;
        int keptRuns;         // after the change
        int rewrittenPieces;  // pieces written into kept buffers in the frame after the change
    };
    // Piece 17 has neighbours on both sides in the body, so taking it out of the run can leave a
    // part before it and a part after it.
    const auto piece = [](Object* body) { return &Piece(body, 17); };
    const auto rendererOf = [](engine::Transform* t) { return t->gameObject().GetComponent<engine::MeshRenderer>(); };
    // The second body normally adds one kept run and no writes. A piece that differs in rotation,
    // material or layer splits its run in two, giving 3 runs and 39 rewritten pieces, with the odd
    // one outside the kept buffers. A piece that is switched off or destroyed lets the rest close
    // up into one run of 39. Re-parenting rewrites both bodies, 39 + 41 = 80. Fading makes the
    // material transparent, and then no run is kept.
    const Case cases[] = {
        {"a piece moved", [&](Object* b, Object*) { piece(b)->SetLocalPosition({0.3f, 0.4f, -0.2f}); }, 2, 1},
        {"a piece rescaled", [&](Object* b, Object*) { piece(b)->SetLocalScale({2.5f, 1.5f, 1.0f}); }, 2, 1},
        {"a piece recoloured (its mesh changed)",
         [&](Object* b, Object*) {
             // Edits the mesh in place. The piece still points to the same mesh, so comparing
             // pointers alone would miss the change.
             piece(b)->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh()->SetColors(std::vector<glm::vec4>(3, {1, 1, 1, 1}));
         },
         2, 1},
        {"a piece given another mesh",
         [&](Object* b, Object*) {
             auto mesh = std::make_shared<engine::Mesh>();
             mesh->SetVertices({{-0.3f, -0.3f, 0}, {0.3f, -0.3f, 0}, {0.3f, 0.3f, 0}, {-0.3f, 0.3f, 0}});
             mesh->SetColors(std::vector<glm::vec4>(4, {1, 0.5f, 0, 1}));
             mesh->SetIndices({0, 1, 2, 0, 2, 3});
             // The new mesh has four vertices where the old one had three, so the whole run of 40
             // is written again and not just this piece.
             piece(b)->gameObject().GetComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
         },
         2, 40},
        {"a piece turned on its own (the run splits)",
         [&](Object* b, Object*) { piece(b)->SetLocalRotation(engine::QuatFromEuler({0, 0, 90})); }, 3, 39},
        {"a piece sparkling with its own material",
         [&](Object* b, Object*) {
             auto own = Material::Create("Velomar/UnlitVertexColor");
             // Affects only this piece's material, unlike the later cases that change the shared
             // one and need no rewriting at all.
             own->SetFloat("_Intensity", 1.8f);
             rendererOf(piece(b))->SetMaterial(own);
         },
         3, 39},
        {"a piece given a mesh that was made earlier (another piece's)",
         [&](Object* b, Object* o) {
             // This mesh has already been drawn for the other body, so the swap cannot be noticed
             // by the mesh being new. It has three vertices as well, and one rewritten piece is
             // enough.
             piece(b)->gameObject().GetComponent<engine::MeshFilter>()->SetSharedMesh(
                 Piece(o, 5).gameObject().GetComponent<engine::MeshFilter>()->sharedMesh());
         },
         2, 1},
        {"a piece given a material that was made earlier",
         [&](Object* b, Object*) { rendererOf(piece(b))->SetSharedMaterial(spare); }, 3, 39},
        {"the shared material brightened",
         [&](Object*, Object*) { material->SetFloat("_Intensity", 1.5f); }, 2, 0},
        {"the shared material tinted", [&](Object*, Object*) { material->SetColorTint({1, 0.3f, 0.6f, 1}); }, 2, 0},
        {"the pieces faded (blended one by one)",
         [&](Object*, Object*) { material->SetColorTint({1, 1, 1, 0.5f}); }, 0, 0},
        {"a piece deactivated", [&](Object* b, Object*) { piece(b)->gameObject().SetActive(false); }, 2, 39},
        {"a piece's renderer disabled", [&](Object* b, Object*) { rendererOf(piece(b))->SetEnabled(false); }, 2, 39},
        {"a piece destroyed", [&](Object* b, Object*) { Object::DestroyImmediate(&piece(b)->gameObject()); }, 2, 39},
        {"a piece moved to another layer",
         [&](Object* b, Object*) { piece(b)->gameObject().SetLayer(6); }, 3, 39},
        {"a piece re-parented to the other body",
         [&](Object* b, Object* o) { piece(b)->SetParent(&o->transform(), false); }, 2, 80},
        {"the body moved", [&](Object* b, Object*) { b->transform().SetPosition({0.2f, -0.1f, 0}); }, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is built once, but its lambdas read spare and material through the fixture
        // when they run, so they see the objects made for the current case.
        spare = Material::Create("Velomar/UnlitVertexColor");
        spare->SetColorTint({0.2f, 1, 1, 1});
        engine::Camera* camera = MakeCamera({0, 0, 0, 1});
        // Hides layer 6 only, so the case that moves a piece to that layer makes it vanish.
        camera->cullingMask = ~(1u << 6);
        // Two bodies that overlap; the second stands behind the first.
        Object* body = Body("body", {-0.15f, 0.1f, 0}, 0.2f);
        Object* other = Body("other", {0.25f, -0.2f, 1}, 0.9f);
        // Fills the kept buffers of both bodies, so the writes counted in the next frame come from
        // the change alone.
        const auto before = Draw();
        ASSERT_EQ(renderer.stats().keptRuns, 2);
        c.change(body, other);
        const auto after = Draw();
        EXPECT_EQ(renderer.stats().keptRuns, c.keptRuns);
        EXPECT_EQ(renderer.stats().rewrittenPieces, c.rewrittenPieces);
        // A change without visible effect would make the comparison below pass even with a stale
        // buffer.
        EXPECT_GT(Differing(after, before), 0) << "the change shows";
        EXPECT_EQ(Differing(after, DrawOneByOne()), 0) << "and shows as the pieces drawn one by one";
        // The scene is taken down at once, so the next case starts with its own two bodies and one
        // camera and its run counts stay comparable.
        Object::DestroyImmediate(body);
        Object::DestroyImmediate(other);
        Object::DestroyImmediate(&camera->gameObject());
        // Some cases brighten, tint or fade the shared material; a new one stops that from leaking
        // into the next case.
        material = Material::Create("Velomar/UnlitVertexColor");
    }
}

TEST_F(PieceRunPixelTest, AKeptRunUnderAStencilMaterialDrawsOnlyInsideTheMask) {
    MakeCamera({0, 0, 0, 1});
    material = Material::Create("Velomar/StencilUnlitVertexColor");
    // With this shader a pixel passes only where the stencil equals the mask value, here 1.
    material->SetInt("_StencilMask", 1);
    Body("body", {0, 0, 0}, 0.5f);
    // Without a mask written the stencil is 0 everywhere: nothing of the run shows.
    const auto masked = Draw();
    EXPECT_EQ(renderer.stats().keptRuns, 1);
    // ASSERT ends the test at the first byte that is not black, where EXPECT could report
    // thousands of them.
    for (size_t k = 0; k < masked.rgb.size(); ++k) ASSERT_EQ(masked.rgb[k], 0) << "at byte " << k;
    // Now the value equals the untouched stencil of 0, so the same pieces pass everywhere and only
    // the material has changed.
    material->SetInt("_StencilMask", 0);
    const auto shown = Draw();
    EXPECT_GT(Differing(shown, masked), 100);
    EXPECT_EQ(Differing(shown, DrawOneByOne()), 0);
}

}  // namespace
