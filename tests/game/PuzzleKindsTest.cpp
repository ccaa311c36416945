// The parts the kinds of stage add to a picture: a picture cut into two bodies (what lines up,
// which half a press picks, locking), the drift, the silhouette's tint, and the arc-ball turning
// the body a press picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/support/PuzzleFixture.h"
#include "src/game/Model2DController.h"
#include "src/game/ModelLoader.h"
#include "src/game/ModelTriangleController.h"
#include "src/game/PuzzleBodies.h"
#include "src/game/PuzzleDrift.h"
#include "src/game/PuzzleSilhouette.h"
#include "src/game/UtilArcBall.h"

namespace {

float Difference(const glm::quat& a, const glm::quat& b) {
    const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

class PuzzleKindsTest : public PuzzleFixture {
protected:
    // A prepared picture of ten pieces in two columns' worth of x, turned by its own angles.
    engine::Object* Prepared(float ax = 25.0f, float ay = -40.0f, float az = 15.0f) {
        engine::Object* model = ModelLoader::Build(Column(10, ax, ay, az), nullptr, true);
        engine::Random random(5);
        model->GetComponent<Model2DController>()->SpawnInGame(camera, false, random);
        return model;
    }
    static std::vector<ModelTriangleController*> Pieces(engine::Object* model) {
        std::vector<ModelTriangleController*> out;
        for (auto& ref : model->GetComponent<Model2DController>()->triangleControllers()) out.push_back(ref.get());
        return out;
    }
    // Where each piece sits on the picture's plane (x, y in world space) with the body facing.
    static std::vector<glm::vec2> Flat(engine::Object* model) {
        std::vector<glm::vec2> out;
        for (ModelTriangleController* p : Pieces(model)) out.emplace_back(p->transform().position());
        return out;
    }
};

TEST_F(PuzzleKindsTest, SplitHalvesLineUpIntoTheSamePictureAsTheWholeBody) {
    // The picture as a classic stage shows it once solved...
    engine::Object* whole = Prepared();
    whole->transform().SetLocalEulerAngles(glm::vec3(0.0f));
    const std::vector<glm::vec2> expected = Flat(whole);
    // ... and the same picture cut in two, with both halves brought back.
    engine::Object* model = Prepared();
    const glm::quat turn = model->transform().localRotation();
    PuzzleBodies* split = PuzzleBodies::Split(*model, {70.0f, 120.0f, 15.0f});
    ASSERT_EQ(split->bodies().size(), 2u);
    engine::Object* a = split->bodies()[0].get();
    engine::Object* b = split->bodies()[1].get();
    EXPECT_EQ(a->children().size(), 5u);
    EXPECT_EQ(b->children().size(), 5u);
    EXPECT_LT(Difference(model->transform().localRotation(), glm::quat(1, 0, 0, 0)), 1e-3f) << "the model itself faces the player";
    EXPECT_LT(Difference(a->transform().localRotation(), turn), 1e-3f) << "the first half keeps the picture's turn";
    EXPECT_LT(Difference(b->transform().localRotation(), engine::QuatFromEuler({70.0f, 120.0f, 15.0f})), 1e-3f);
    EXPECT_FALSE(PuzzleBodies::IsLined(*a));
    EXPECT_FALSE(PuzzleBodies::IsLined(*b));
    a->transform().SetLocalEulerAngles(glm::vec3(0.0f));
    b->transform().SetLocalEulerAngles(glm::vec3(0.0f));
    const std::vector<glm::vec2> got = Flat(model);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-4f) << i;
    }
    // Every piece of the first half lies on one side of every piece of the second.
    float maxA = -1e9f, minB = 1e9f;
    for (auto& c : a->children()) maxA = std::max(maxA, c->transform().position().x);
    for (auto& c : b->children()) minB = std::min(minB, c->transform().position().x);
    EXPECT_LE(maxA, minB);
}

TEST_F(PuzzleKindsTest, OfNamesTheModelItselfUnlessItIsSplit) {
    engine::Object* model = Prepared();
    EXPECT_EQ(PuzzleBodies::Of(*model), std::vector<engine::Object*>{model});
    PuzzleBodies* split = PuzzleBodies::Split(*model, {0.0f, 90.0f, 0.0f});
    const auto bodies = PuzzleBodies::Of(*model);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0], split->bodies()[0].get());
    EXPECT_EQ(bodies[1], split->bodies()[1].get());
}

TEST_F(PuzzleKindsTest, AHalfIsLinedAtTheCompletionTolerance) {
    engine::Object* model = Prepared();
    PuzzleBodies* split = PuzzleBodies::Split(*model, {0.0f, 90.0f, 0.0f});
    engine::Object* body = split->bodies()[1].get();
    struct Case {
        glm::vec3 euler;
        bool lined;
    };
    const Case cases[] = {{{3.4f, 0.0f, 0.0f}, true},  {{0.0f, -3.4f, 50.0f}, true}, {{356.6f, 3.4f, 0.0f}, true},
                          {{3.6f, 0.0f, 0.0f}, false}, {{0.0f, 3.6f, 0.0f}, false}, {{0.0f, 180.0f, 0.0f}, false}};
    for (const Case& c : cases) {
        body->transform().SetLocalEulerAngles(c.euler);
        EXPECT_EQ(PuzzleBodies::IsLined(*body), c.lined) << c.euler.x << ", " << c.euler.y;
    }
}

TEST_F(PuzzleKindsTest, APressPicksTheUnlockedHalfNearestOnScreen) {
    engine::Object* model = Prepared();
    PuzzleBodies* split = PuzzleBodies::Split(*model, {0.0f, 90.0f, 0.0f});
    engine::Object* a = split->bodies()[0].get();
    engine::Object* b = split->bodies()[1].get();
    const float ax = camera->WorldToScreenPoint(a->transform().position()).x;
    const float bx = camera->WorldToScreenPoint(b->transform().position()).x;
    ASSERT_GT(std::abs(ax - bx), 10.0f) << "the halves' centres are apart on the screen";
    EXPECT_EQ(split->Pick({ax, 300.0f}, *camera), a);
    EXPECT_EQ(split->Pick({bx, 1500.0f}, *camera), b);
    split->Lock(*a);
    EXPECT_TRUE(split->IsLocked(*a));
    EXPECT_FALSE(split->AllLocked());
    EXPECT_EQ(split->Pick({ax, 300.0f}, *camera), b) << "a locked half takes no more drags";
    split->Lock(*b);
    EXPECT_TRUE(split->AllLocked());
    EXPECT_EQ(split->Pick({ax, 300.0f}, *camera), nullptr);
}

TEST_F(PuzzleKindsTest, ALockedHalfSettlesIntoItsPlace) {
    engine::Object* model = Prepared();
    PuzzleBodies* split = PuzzleBodies::Split(*model, {0.0f, 90.0f, 0.0f});
    engine::Object* a = split->bodies()[0].get();
    a->transform().SetLocalEulerAngles({2.0f, -3.0f, 40.0f});
    split->Lock(*a);
    Frames(20);
    EXPECT_LT(Difference(a->transform().localRotation(), glm::quat(1, 0, 0, 0)), 1e-2f);
}

TEST_F(PuzzleKindsTest, ThePickedHalfAloneTurnsAndCoasts) {
    engine::Object* model = Prepared();
    PuzzleBodies* split = PuzzleBodies::Split(*model, {0.0f, 90.0f, 0.0f});
    engine::Object* a = split->bodies()[0].get();
    engine::Object* b = split->bodies()[1].get();
    auto* ball = model->AddComponent<UtilArcBall>();
    engine::Camera* view = camera;
    ball->pickBody = [split, view](glm::vec2 p) { return split->Pick(p, *view); };
    const glm::vec2 onA{camera->WorldToScreenPoint(a->transform().position()).x, 900.0f};
    const glm::quat aBefore = a->transform().localRotation();
    const glm::quat bBefore = b->transform().localRotation();
    const glm::quat modelBefore = model->transform().localRotation();
    Frame([&](engine::Input& in) {
        in.PointerMove(onA);
        in.PointerDown(onA);
    });
    EXPECT_EQ(ball->body(), a);
    Frame([&](engine::Input& in) { in.PointerMove(onA + glm::vec2(30.0f, 10.0f)); });
    Frame([&](engine::Input& in) { in.PointerUp(onA + glm::vec2(60.0f, 10.0f)); });
    const glm::quat released = a->transform().localRotation();
    Frames(3);
    EXPECT_GT(Difference(a->transform().localRotation(), aBefore), 1.0f);
    EXPECT_GT(Difference(a->transform().localRotation(), released), 0.01f) << "the released half coasts on";
    EXPECT_LT(Difference(b->transform().localRotation(), bBefore), 1e-5f) << "the other half stays";
    EXPECT_LT(Difference(model->transform().localRotation(), modelBefore), 1e-5f);
    // Dropped (its half snapped into place), the arc-ball turns nothing until the next press.
    ball->DropBody();
    const glm::quat dropped = a->transform().localRotation();
    Frame([&](engine::Input& in) { in.PointerMove(onA); });
    Frames(3);
    EXPECT_EQ(ball->body(), nullptr);
    EXPECT_LT(Difference(a->transform().localRotation(), dropped), 1e-5f);
}

TEST_F(PuzzleKindsTest, WithoutAPickTheArcBallTurnsItsOwnObject) {
    engine::Object* model = Prepared();
    auto* ball = model->AddComponent<UtilArcBall>();
    EXPECT_EQ(ball->body(), model);
}

TEST_F(PuzzleKindsTest, DriftTurnsEveryUnlockedBodyAboutItsAxisAtItsRate) {
    engine::Object* whole = Prepared();
    auto* drift = whole->AddComponent<PuzzleDrift>();
    drift->axis = PuzzleDrift::AxisAt(90.0f);   // the screen's horizontal: a pitch
    EXPECT_NEAR(drift->axis.x, 1.0f, 1e-6f);
    EXPECT_NEAR(drift->axis.y, 0.0f, 1e-6f);
    const glm::quat before = whole->transform().rotation();
    drift->Step(0.5f);
    const glm::quat expected = engine::AngleAxis(PuzzleDrift::kDegreesPerSecond * 0.5f, {1, 0, 0}) * before;
    EXPECT_LT(Difference(whole->transform().rotation(), expected), 1e-3f);

    engine::Object* model = Prepared();
    PuzzleBodies* split = PuzzleBodies::Split(*model, {0.0f, 90.0f, 0.0f});
    engine::Object* a = split->bodies()[0].get();
    engine::Object* b = split->bodies()[1].get();
    split->Lock(*a);
    Frames(20);   // settled
    auto* twinDrift = model->AddComponent<PuzzleDrift>();
    const glm::quat aBefore = a->transform().rotation();
    const glm::quat bBefore = b->transform().rotation();
    twinDrift->Step(1.0f);
    EXPECT_LT(Difference(a->transform().rotation(), aBefore), 1e-4f) << "a locked half stays in place";
    EXPECT_NEAR(Difference(b->transform().rotation(), bBefore), PuzzleDrift::kDegreesPerSecond, 1e-2f);
}

TEST_F(PuzzleKindsTest, DriftRunsEveryFrameOnlyWhileEnabled) {
    engine::Object* model = Prepared();
    auto* drift = model->AddComponent<PuzzleDrift>();
    drift->SetEnabled(false);
    const glm::quat before = model->transform().rotation();
    Frames(30);
    EXPECT_LT(Difference(model->transform().rotation(), before), 0.1f);   // within the float measure's grain
    drift->SetEnabled(true);
    Frames(30);
    EXPECT_NEAR(Difference(model->transform().rotation(), before), PuzzleDrift::kDegreesPerSecond * 0.5f, 0.05f);
}

TEST(PuzzleSilhouetteRules, ColourComesBackOnlyNearTheLinedUpAngles) {
    struct Case {
        float degrees;
        float colour;
    };
    const Case cases[] = {{90.0f, 0.0f}, {25.0f, 0.0f}, {-30.0f, 0.0f}, {12.5f, PuzzleSilhouette::kNearShare * 0.25f},
                          {0.0f, PuzzleSilhouette::kNearShare}, {-12.5f, PuzzleSilhouette::kNearShare * 0.25f}};
    for (const Case& c : cases) EXPECT_NEAR(PuzzleSilhouette::ColourAt(c.degrees), c.colour, 1e-6f) << c.degrees;
}

TEST_F(PuzzleKindsTest, SilhouetteInksThePiecesUntilRevealedAndKeepsTheFade) {
    engine::Object* model = Prepared(60.0f, 80.0f, 0.0f);
    auto* silhouette = model->AddComponent<PuzzleSilhouette>();
    Frame();
    const auto* renderer = Pieces(model).front()->gameObject().GetComponent<engine::MeshRenderer>();
    const glm::vec4 inked = renderer->sharedMaterial()->color();
    EXPECT_NEAR(inked.r, PuzzleSilhouette::kInk.r, 1e-4f);
    EXPECT_NEAR(inked.b, PuzzleSilhouette::kInk.b, 1e-4f);
    EXPECT_EQ(inked.a, 1.0f);
    // Close to lined up, some colour shows; more the closer.
    model->transform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
    Frame();
    const float near10 = silhouette->colour();
    model->transform().SetLocalEulerAngles({0.0f, 4.0f, 0.0f});
    Frame();
    EXPECT_GT(near10, 0.0f);
    EXPECT_GT(silhouette->colour(), near10);
    EXPECT_LE(silhouette->colour(), PuzzleSilhouette::kNearShare);
    // The screen's fade takes the tint along: shapes stay dark while they fade.
    model->GetComponent<Model2DController>()->InitAlpha();
    model->GetComponent<Model2DController>()->SetAlpha(0.5f);
    Frame();
    const glm::vec4 fading = model->GetComponent<Model2DController>()->sharedMaterial()->color();
    EXPECT_LT(fading.r, 0.5f);
    EXPECT_NEAR(fading.a, 0.5f, 1e-6f);
    // Solved: the colours come back in full and stay, wherever the body turns after.
    silhouette->Reveal();
    Frames(30);
    EXPECT_TRUE(silhouette->revealed());
    EXPECT_NEAR(silhouette->colour(), 1.0f, 1e-6f);
    model->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    Frame();
    const glm::vec4 full = model->GetComponent<Model2DController>()->sharedMaterial()->color();
    EXPECT_NEAR(full.r, 1.0f, 1e-6f);
    EXPECT_NEAR(full.g, 1.0f, 1e-6f);
}

}  // namespace
