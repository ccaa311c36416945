/*
 * Spawns small column-shaped picture models and checks what the controller does with them: the
 * turn of the body, the depth offsets of its pieces, how pieces face the camera, fading, the
 * sparkle and the merged mesh for the UI. Most tests build a model, spawn it with SpawnInGame,
 * then overwrite the root's rotation to isolate one effect. The piece controllers are read after
 * spawning, in hierarchy order until the sparkle sorts them by height. Tests that depend on facing
 * either run a frame or call FaceCamera directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Layers.h"
#include "game/support/PuzzleFixture.h"
#include "src/game/Model2DController.h"
#include "src/game/ModelLoader.h"
#include "src/game/ModelTriangleController.h"

namespace {

// The angle between two rotations in degrees. The dot product of unit quaternions is the cosine of
// half the angle, so a 90 degree turn gives 0.7071, 45 degrees, doubled to 90. The absolute value
// is needed because q and -q are the same rotation, and the cap at 1 because rounding slightly
// above it would make acos return NaN.
float Difference(const glm::quat& a, const glm::quat& b) {
    const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

// A draw and the Euler angles it has to add to the body.
struct FlipCase {
    int r;
    glm::vec3 flip;
};

class Model2DFlipBands : public ::testing::TestWithParam<FlipCase> {};

TEST_P(Model2DFlipBands, DrawChoosesTheHalfTurnByBand) {
    EXPECT_EQ(Model2DController::FlipForDraw(GetParam().r), GetParam().flip) << GetParam().r;
}

// Both ends of each band are listed, since an upper end belongs to its own band: 1000 still gives
// no flip and 1001 is the first half turn about x.
INSTANTIATE_TEST_SUITE_P(Bands, Model2DFlipBands,
                         ::testing::Values(FlipCase{0, {0, 0, 0}}, FlipCase{1000, {0, 0, 0}}, FlipCase{1001, {180, 0, 0}},
                                           FlipCase{2000, {180, 0, 0}}, FlipCase{2001, {0, 180, 0}},
                                           FlipCase{3000, {0, 180, 0}}, FlipCase{3001, {0, 0, 180}},
                                           FlipCase{3999, {0, 0, 180}}));

class Model2DControllerTest : public PuzzleFixture {
protected:
    engine::Object* Build(const engine::PictureModel& picture) { return ModelLoader::Build(picture, nullptr, true); }
    static Model2DController& Controller(engine::Object* model) { return *model->GetComponent<Model2DController>(); }
    // World positions in child order, so two calls can be compared index by index as long as the
    // hierarchy stays the same.
    static std::vector<glm::vec3> Positions(engine::Object* model) {
        std::vector<glm::vec3> out;
        for (auto& child : model->children()) out.push_back(child->transform().position());
        return out;
    }
};

TEST_F(Model2DControllerTest, WithoutRandomTheBodyTurnsByExactlyThePicturesAngles) {
    engine::Object* model = Build(Column(6, 20.0f, -35.0f, 70.0f));
    engine::Random random(7);
    Controller(model).SpawnInGame(camera, false, random);
    // Compared as rotations, not as Euler triples, because different triples can describe the same
    // turn.
    EXPECT_LT(Difference(model->transform().rotation(), engine::QuatFromEuler({20.0f, -35.0f, 70.0f})), 1e-3f);
}

TEST_F(Model2DControllerTest, WithRandomTheDrawnHalfTurnIsAdded) {
    // Different seeds reach every band; the expected draw replays the same generator: one depth
    // per piece, then the flip.
    std::set<int> bands;
    // Stops as soon as all four bands have been seen, and gives up after seed 39.
    for (uint32_t seed = 1; seed < 40 && bands.size() < 4; ++seed) {
        engine::Object* model = Build(Column(3, 10.0f, 20.0f, 30.0f));
        engine::Random random(seed), replay(seed);
        Controller(model).SpawnInGame(camera, true, random);
        // These values are thrown away; they only bring the replay to the point where the
        // controller draws its flip. A changed number or order of draws in SpawnInGame would break
        // the match here.
        for (int i = 0; i < 3; ++i) replay.Range(-0.5f, 0.5f);
        const int r = replay.Range(0, 4000);
        const glm::vec3 flip = Model2DController::FlipForDraw(r);
        bands.insert(r <= 1000 ? 0 : r <= 2000 ? 1 : r <= 3000 ? 2 : 3);
        // The flip is added to the angles before they become a rotation, not applied as a second
        // rotation: a draw of 1500 gives (190, 20, 30).
        EXPECT_LT(Difference(model->transform().rotation(), engine::QuatFromEuler(glm::vec3(10, 20, 30) + flip)), 1e-3f)
            << "seed " << seed << " draw " << r;
        engine::Object::DestroyImmediate(model);
    }
    // Without this the test could pass with some flips never tried.
    EXPECT_EQ(bands.size(), 4u);
}

TEST_F(Model2DControllerTest, TurnAddsToTheRootsCurrentWorldAngles) {
    engine::Object* model = Build(Column(2, 0.0f, 30.0f, 0.0f));
    // Turned before spawning: the picture's yaw of 30 must add to these 15 degrees, giving 45,
    // instead of replacing them.
    model->transform().SetEulerAngles({0.0f, 15.0f, 0.0f});
    Controller(model).SpawnInGame(camera, false);
    EXPECT_NEAR(model->transform().eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(Model2DControllerTest, DepthOffsetsStayWithinFrontToBackSpaceAndOnlyMoveDepth) {
    struct Case {
        float space;
    };
    for (Case c : {Case{0.0f}, Case{0.5f}, Case{2.0f}}) {
        engine::Object* model = Build(Column(40, 0, 0, 0, c.space));
        // Taken before spawning, as the offsets are added there.
        const auto before = Positions(model);
        Controller(model).SpawnInGame(camera, false);
        model->transform().SetRotation(glm::quat(1, 0, 0, 0));  // look at the offsets without the turn
        const auto after = Positions(model);
        float largest = 0.0f;
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 1e-5f);
            EXPECT_NEAR(after[i].y, before[i].y, 1e-5f);
            // The limit holds in both directions: with a space of 2 a piece may end up to 2 nearer
            // or farther.
            EXPECT_LE(std::abs(after[i].z - before[i].z), c.space + 1e-5f);
            largest = std::max(largest, std::abs(after[i].z - before[i].z));
        }
        // The lower bound catches offsets that are missing or far too small: with a space of 2 at
        // least one piece must move more than 0.6.
        if (c.space == 0.0f) EXPECT_EQ(largest, 0.0f) << "frontToBackSpace 0 keeps every depth";
        else EXPECT_GT(largest, c.space * 0.3f) << "forty pieces should spread out";
        engine::Object::DestroyImmediate(model);
    }
}

TEST_F(Model2DControllerTest, PreparationGivesEveryPieceAControllerOnTheUILayer) {
    engine::Object* model = Build(Column(5));
    Controller(model).SpawnInGame(camera, true);
    // A fatal check, because the loop below indexes five entries.
    ASSERT_EQ(Controller(model).triangleControllers().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        ModelTriangleController* piece = Controller(model).triangleControllers()[i].get();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(&piece->gameObject(), model->children()[i].get()) << "in hierarchy order";
        EXPECT_EQ(piece->viewCamera.get(), camera);
        EXPECT_EQ(piece->gameObject().layer(), engine::Layers::NameToLayer("UI"));
    }
}

struct FacingCase {
    glm::vec3 body;         // the body's world Euler angles
    glm::vec3 cameraEuler;  // the camera's
};

// The fixture is not a parameterised one, so the parameter interface is mixed in beside it.
class Model2DFacing : public Model2DControllerTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(Model2DFacing, PieceKeepsTheFacingPitchAndYawAndTakesBodyPitchPlusRoll) {
    engine::Object* model = Build(Column(3));
    Controller(model).SpawnInGame(camera, false);
    camera->transform().SetEulerAngles(GetParam().cameraEuler);
    // Set after spawning, so it replaces the turn SpawnInGame gave the body.
    model->transform().SetEulerAngles(GetParam().body);
    Frame();  // the facing runs after the frame's updates
    // Read back from the transform instead of taken from the parameter, because the angles may
    // come back as another triple for the same rotation and the roll is built from them.
    const glm::vec3 parent = model->transform().eulerAngles();
    const glm::vec3 facing = engine::EulerFromQuat(engine::LookRotation(-camera->transform().forward()));
    // Pitch and yaw come from the camera alone, and the body's yaw plays no part: a body at (20,
    // 0, 30) gives its pieces a roll of 50.
    const glm::quat expected = engine::QuatFromEuler({facing.x, facing.y, parent.x + parent.z});
    for (auto& ref : Controller(model).triangleControllers())
        EXPECT_LT(Difference(ref->transform().rotation(), expected), 1e-2f);
}

// Roll alone, pitch with roll, pitch with yaw and all three together, then two cameras that look
// another way, one of them pitched.
INSTANTIATE_TEST_SUITE_P(Bodies, Model2DFacing,
                         ::testing::Values(FacingCase{{0, 0, 0}, {0, 180, 0}}, FacingCase{{0, 0, 30}, {0, 180, 0}},
                                           FacingCase{{20, 0, 30}, {0, 180, 0}}, FacingCase{{10, 40, 0}, {0, 180, 0}},
                                           FacingCase{{-30, 200, 100}, {0, 180, 0}}, FacingCase{{15, 25, 35}, {0, 0, 0}},
                                           FacingCase{{15, 25, 35}, {20, 160, 0}}));

TEST_F(Model2DControllerTest, PiecesOfTwoBodiesTurnedApartEachFollowTheirOwnBody) {
    // Pieces of one body share their facing; pieces of another body, or after a turn or a camera
    // move, must not take an answer worked out for someone else.
    engine::Object* a = Build(Column(3));
    engine::Object* b = Build(Column(3));
    Controller(a).SpawnInGame(camera, false);
    Controller(b).SpawnInGame(camera, false);
    // Works out the expected rotation from where the body and the camera are now, so it can be
    // called again after each change.
    const auto expect = [&](engine::Object* model) {
        const glm::vec3 parent = model->transform().eulerAngles();
        const glm::vec3 facing = engine::EulerFromQuat(engine::LookRotation(-camera->transform().forward()));
        const glm::quat expected = engine::QuatFromEuler({facing.x, facing.y, parent.x + parent.z});
        for (auto& ref : Controller(model).triangleControllers())
            EXPECT_LT(Difference(ref->transform().rotation(), expected), 1e-3f) << model->name();
    };
    // Alternates between the bodies, so every call after the first follows a piece of the other
    // body. An answer reused without checking whose it is would show up at once.
    const auto faceInTurn = [&] {
        for (size_t i = 0; i < 3; ++i) {
            Controller(a).triangleControllers()[i]->FaceCamera();
            Controller(b).triangleControllers()[i]->FaceCamera();
        }
    };
    a->transform().SetEulerAngles({10, 20, 30});
    // The two bodies call for clearly different rolls: 10 + 30 = 40 for the first and -40 + 5 =
    // -35 for the second.
    b->transform().SetEulerAngles({-40, 100, 5});
    faceInTurn();
    expect(a);
    expect(b);
    // Only the roll of one body changes, to 10 + 75 = 85; the second body must keep its -35.
    a->transform().SetEulerAngles({10, 20, 75});
    faceInTurn();
    expect(a);
    expect(b);
    // Now both bodies stand still and only the camera turns, so an answer remembered by body
    // angles alone would be out of date.
    camera->transform().SetEulerAngles({15, 170, 0});
    faceInTurn();
    expect(a);
    expect(b);
}

TEST_F(Model2DControllerTest, SolvedBodyLinesThePiecesUpIntoThePictureAtAnyRoll) {
    // Seen by the puzzle camera, a body at (0, 0, z) shows the picture turned by z: each corner lands
    // where the flat picture's corner turned by z lands.
    const engine::PictureModel picture = Column(4);
    for (float roll : {0.0f, 37.0f, 180.0f, 290.0f}) {
        engine::Object* model = Build(picture);
        Controller(model).SpawnInGame(camera, true);
        // Replaces the random turn from spawning, so only the roll under test is left.
        model->transform().SetEulerAngles({0.0f, 0.0f, roll});
        // The pieces turn to the camera during the frame; before it their corners would not line
        // up.
        Frame();
        for (size_t i = 0; i < picture.triangles.size(); ++i) {
            engine::Object* piece = model->children()[i].get();
            const auto& mesh = *piece->GetComponent<engine::MeshFilter>()->sharedMesh();
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 world = piece->transform().TransformPoint(mesh.vertices()[static_cast<size_t>(k)]);
                const glm::vec3 screen = camera->WorldToScreenPoint(world);
                // The picture's x is mirrored on its way into the model's space, so the flat
                // corner has to be mirrored too before it is compared.
                const glm::vec3 flat = model->transform().TransformPoint(picture.triangles[i].positions[static_cast<size_t>(k)] *
                                                                         glm::vec3(-1, 1, 1));
                const glm::vec3 expected = camera->WorldToScreenPoint(flat);
                // Only screen x and y are compared, so the pieces' depth is not checked here.
                EXPECT_NEAR(screen.x, expected.x, 0.05f) << "roll " << roll << " piece " << i;
                EXPECT_NEAR(screen.y, expected.y, 0.05f) << "roll " << roll << " piece " << i;
            }
        }
        engine::Object::DestroyImmediate(model);
    }
}

TEST_F(Model2DControllerTest, SetAlphaBeforeInitAlphaChangesNothing) {
    engine::Object* model = Build(Column(3));
    Controller(model).SpawnInGame(camera, false);
    // Kept to show that the pieces still use this very material afterwards, not an equal copy.
    const auto original = model->children()[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    Controller(model).SetAlpha(0.3f);
    // There is no shared material until InitAlpha makes one, so SetAlpha has nothing to change and
    // must leave the pieces opaque.
    EXPECT_EQ(Controller(model).sharedMaterial(), nullptr);
    for (auto& child : model->children()) {
        auto* renderer = child->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(renderer->sharedMaterial(), original);
        EXPECT_FLOAT_EQ(renderer->sharedMaterial()->color().a, 1.0f);
    }
}

TEST_F(Model2DControllerTest, InitAlphaSharesOneFadeMaterialAndSetAlphaKeepsTheTint) {
    engine::Object* model = Build(Column(3));
    Controller(model).SpawnInGame(camera, false);
    Controller(model).InitAlpha();
    const auto fade = Controller(model).sharedMaterial();
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(fade->shader(), nullptr);
    EXPECT_EQ(fade->shader()->name(), "Velomar/UnlitVertexColor");
    // A tint other than white, so that a SetAlpha which overwrote the whole colour would be
    // noticed.
    fade->SetColor("_Color", {0.2f, 0.4f, 0.6f, 1.0f});
    Controller(model).SetAlpha(0.25f);
    // All pieces hold the same material, which is why one SetAlpha reaches them all.
    for (auto& child : model->children()) EXPECT_EQ(child->GetComponent<engine::MeshRenderer>()->sharedMaterial(), fade);
    EXPECT_EQ(fade->GetColor("_Color"), glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_TRUE(fade->transparent());
}

TEST(Model2DSparkleDelay, SweepsBottomToTopInSevenTenthsOfASecond) {
    struct Case {
        int index, count;
        float delay;
    };
    // The delay is 0.7 * index / count: 199 of 200 gives 0.6965 and 3 of 4 gives 0.525. As the
    // index stays below the count, the last piece starts just before 0.7 s.
    for (Case c : {Case{0, 1, 0.0f}, Case{0, 200, 0.0f}, Case{199, 200, 0.6965f}, Case{100, 200, 0.35f}, Case{3, 4, 0.525f}})
        EXPECT_NEAR(Model2DController::SparkleDelay(c.index, c.count), c.delay, 1e-5f) << c.index << " of " << c.count;
}

TEST_F(Model2DControllerTest, CompareOrdersByWorldHeight) {
    engine::Object* model = Build(Column(3));
    Controller(model).SpawnInGame(camera, false);
    // Undoes the turn from spawning, so the pieces' heights are those of the column again.
    model->transform().SetRotation(glm::quat(1, 0, 0, 0));
    auto& list = Controller(model).triangleControllers();
    // x and z are made different on purpose: the result of 0 below shows that only the height
    // counts.
    list[1]->transform().SetPosition({5.0f, list[0]->transform().position().y, 1.0f});  // same height as piece 0
    EXPECT_EQ(Model2DController::Compare(*list[0], *list[2]), -1);
    EXPECT_EQ(Model2DController::Compare(*list[2], *list[0]), 1);
    EXPECT_EQ(Model2DController::Compare(*list[0], *list[1]), 0);
}

TEST_F(Model2DControllerTest, SparkleFlattensSortsAndRaisesEachPiecesIntensityInTurn) {
    engine::PictureModel picture = Column(4);
    // With the order reversed, a sort that did nothing would leave the heights descending and fail
    // below.
    std::reverse(picture.triangles.begin(), picture.triangles.end());  // top piece first in the file
    engine::Object* model = Build(picture);
    auto& controller = Controller(model);
    controller.SpawnInGame(camera, false);
    model->transform().SetRotation(glm::quat(1, 0, 0, 0));
    controller.ShowSparklingEffect();

    auto& list = controller.triangleControllers();
    ASSERT_EQ(list.size(), 4u);
    for (size_t i = 0; i < list.size(); ++i) {
        // Exactly 0: the depth offsets from spawning are removed, not just reduced.
        EXPECT_EQ(list[i]->transform().position().z, 0.0f);
        if (i > 0) {
            EXPECT_GT(list[i]->transform().position().y, list[i - 1]->transform().position().y);
        }
        const auto& own = list[i]->sparkleMaterial();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(list[i]->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial(), own);
        // Intensity is set on the material, so a shared one would make several pieces light up
        // together.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(list[j]->sparkleMaterial(), own) << "each piece has a material of its own";
    }
    // Delays 0, 0.175, 0.35, 0.525 s; each rise takes 0.03 s, each fall 0.09 s.
    auto intensity = [&](size_t i) { return list[i]->sparkleMaterial()->GetFloat("_Intensity"); };
    // Starts at the resting intensity, so a piece that never lights up keeps a peak of 1 and a
    // peak frame of 0.
    float peak[4] = {1, 1, 1, 1};
    int peakFrame[4] = {0, 0, 0, 0};
    // One second of frames is enough: the last piece starts at 0.525 s and is back at rest 0.12 s
    // later, at 0.645 s.
    for (int frame = 1; frame <= 60; ++frame) {
        Frame();
        for (size_t i = 0; i < 4; ++i)
            if (intensity(i) > peak[i]) {
                peak[i] = intensity(i);
                peakFrame[i] = frame;
            }
    }
    for (size_t i = 0; i < 4; ++i) {
        // A rise of 0.03 s lasts 1.8 frames, so its end falls between two frames. The tight
        // tolerance asks that the full 1.6 is still shown on one of them.
        EXPECT_NEAR(peak[i], 1.6f, 1e-4f) << "piece " << i;
        EXPECT_FLOAT_EQ(intensity(i), 1.0f) << "piece " << i << " back at rest";
        if (i > 0) {
            // The starts are 10.5 frames apart but peaks are seen on whole frames, so the distance
            // may be off by up to 1.5.
            EXPECT_NEAR(peakFrame[i] - peakFrame[i - 1], 0.175 * 60, 1.5) << "piece " << i;
        }
    }
}

TEST_F(Model2DControllerTest, SpawnInUIMergesThePiecesIntoOneStencilMesh) {
    engine::Object* model = Build(Column(5));
    // Collected before the merge, in world space and in child order, as the reference for the
    // merged mesh.
    std::vector<glm::vec3> corners;
    for (auto& child : model->children()) {
        const auto& mesh = *child->GetComponent<engine::MeshFilter>()->sharedMesh();
        for (const glm::vec3& v : mesh.vertices()) corners.push_back(child->transform().TransformPoint(v));
    }
    Controller(model).SpawnInUI();
    auto* filter = model->GetComponent<engine::MeshFilter>();
    auto* renderer = model->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    const auto& merged = *filter->sharedMesh();
    EXPECT_EQ(merged.subMeshCount(), 1);
    EXPECT_EQ(merged.triangleCount(), 5);
    ASSERT_EQ(merged.vertices().size(), corners.size());
    // Compared index by index, so the merge has to keep the order of the pieces and of their
    // corners as well as their places.
    for (size_t i = 0; i < corners.size(); ++i) EXPECT_LT(glm::distance(merged.vertices()[i], corners[i]), 1e-5f);
    // The pieces are switched off because the merged mesh now draws them; the root has to stay
    // active, as it carries that mesh.
    for (auto& child : model->children()) EXPECT_FALSE(child->activeSelf());
    EXPECT_TRUE(model->activeSelf());
    // The shader must exist before its name is read; a fatal check ends the test here instead of
    // crashing it.
    ASSERT_NE(renderer->sharedMaterial()->shader(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->shader()->name(), "Velomar/StencilUnlitVertexColor");
    EXPECT_EQ(renderer->sharedMaterial()->GetInt("_StencilMask"), 10);
}

}  // namespace
