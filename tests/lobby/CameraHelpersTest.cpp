#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "lobby/support/LandScenes.h"
#include "src/lobby/LandPrimitive.h"
#include "src/lobby/UtilCameraFacingBillboard.h"
#include "src/lobby/UtilTargetCamera.h"
#include "src/lobby/UtilTotalBounds.h"
#include "src/lobby/UtilTouchCamera.h"

namespace {

class CameraHelpersTest : public EngineFixture {
protected:
    // A box standing on its base centre, as the lands' decorations stand.
    engine::Object* Standing(glm::vec3 size, glm::vec3 at = glm::vec3(0.0f)) { return landscenes::StandingBox("Deco", nullptr, size, at); }
    engine::Camera* MainCamera(glm::vec3 euler) {
        engine::Object* o = engine::Object::Create("Main Camera");
        o->SetTag("MainCamera");
        o->transform().SetEulerAngles(euler);
        return o->AddComponent<engine::Camera>();
    }
    static void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }
};

TEST_F(CameraHelpersTest, HeightReachesTheTopCornerOfTheMeshes) {
    engine::Object* deco = Standing({2.0f, 4.0f, 2.0f}, {3.0f, 1.0f, -2.0f});
    auto* bounds = deco->AddComponent<UtilTotalBounds>();
    bounds->Measure();
    EXPECT_NEAR(bounds->height(), std::sqrt(18.0f), 1e-3f);   // sqrt(1 + 16 + 1)
    // The measured height is added to the object's own y; x and z stay those of its position.
    ExpectNear(bounds->GetHeight(), {3.0f, 1.0f + std::sqrt(18.0f), -2.0f});
}

TEST_F(CameraHelpersTest, TheHighestMeshBelowTheObjectCounts) {
    engine::Object* deco = Standing({2.0f, 1.0f, 2.0f});
    engine::Object* flag = engine::Object::Create("Flag", deco);
    flag->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* p = flag->AddComponent<LandPrimitive>();
    p->size = {0.5f, 2.0f, 0.5f};
    p->Build();
    auto* bounds = deco->AddComponent<UtilTotalBounds>();
    bounds->Measure();
    // The flag starts at y = 1 and is 2 tall, so its top corner is (0.25, 3, 0.25) from the deco's
    // origin, about 3.02 away. The deco's own top corner is only sqrt(3), about 1.73, away.
    EXPECT_NEAR(bounds->height(), glm::length(glm::vec3(0.25f, 3.0f, 0.25f)), 1e-3f);
}

TEST_F(CameraHelpersTest, ADisabledMeshIsNotMeasured) {
    engine::Object* deco = Standing({2.0f, 4.0f, 2.0f});
    deco->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    auto* bounds = deco->AddComponent<UtilTotalBounds>();
    bounds->Measure();
    // With its only mesh disabled the deco gets the length of (20, 20, 20), about 34.64, instead
    // of the sqrt(18) its box would give or zero.
    EXPECT_NEAR(bounds->height(), glm::length(glm::vec3(20.0f)), 1e-3f);
}

TEST_F(CameraHelpersTest, TargetCameraCirclesTheOriginIn36Seconds) {
    engine::Object* o = engine::Object::Create("Orbiter");
    o->transform().SetPosition({0.0f, 5.0f, -10.0f});
    auto* orbit = o->AddComponent<UtilTargetCamera>();
    // A full turn in 36 s is 10 degrees per second, so 9 s turn it by 90 degrees. The height of 5
    // is kept, and a yaw of 90 at x = -10 looks along +x, back towards the axis.
    orbit->Orbit(9.0f);   // a quarter of the way round
    ExpectNear(o->transform().position(), {-10.0f, 5.0f, 0.0f});
    EXPECT_NEAR(o->transform().eulerAngles().y, 90.0f, 1e-2f);
    // 9 s and 27 s make one full turn, so the orbiter must be back where it began.
    orbit->Orbit(27.0f);
    ExpectNear(o->transform().position(), {0.0f, 5.0f, -10.0f});
}

TEST_F(CameraHelpersTest, TargetCameraMovesWithTheFrameTime) {
    engine::Object* o = engine::Object::Create("Orbiter");
    o->transform().SetPosition({10.0f, 0.0f, 0.0f});
    o->AddComponent<UtilTargetCamera>();
    Seconds(3.0);
    const glm::vec3 p = o->transform().position();
    // z is negated because a positive turn about y carries +x towards -z: after 30 degrees the
    // place is about (8.66, 0, -5). The tolerance of 0.2 degrees equals 0.02 s of turning.
    EXPECT_NEAR(std::atan2(-p.z, p.x) * 180.0f / 3.14159265f, 30.0f, 0.2f);   // 30 degrees about +y: from +x towards -z
}

TEST_F(CameraHelpersTest, BillboardFacesTheWayTheCameraLooks) {
    MainCamera({30.0f, 40.0f, 0.0f});
    engine::Object* sign = engine::Object::Create("Sign");
    sign->transform().SetPosition({4.0f, 0.0f, 4.0f});
    sign->AddComponent<UtilCameraFacingBillboard>();
    Frames(1);
    // The sign copies the camera's rotation rather than aiming at its position; aiming along the
    // line between them would give a yaw of 45, not 40.
    ExpectNear(sign->transform().eulerAngles(), {30.0f, 40.0f, 0.0f}, 1e-2f);
}

// No camera is created here, so the component has nothing to copy and must leave the yaw of 15
// alone.
TEST_F(CameraHelpersTest, BillboardWithoutACameraStaysAsItIs) {
    engine::Object* sign = engine::Object::Create("Sign");
    sign->transform().SetEulerAngles({0.0f, 15.0f, 0.0f});
    sign->AddComponent<UtilCameraFacingBillboard>();
    Frames(1);
    ExpectNear(sign->transform().eulerAngles(), {0.0f, 15.0f, 0.0f}, 1e-2f);
}

TEST_F(CameraHelpersTest, TwoFingersRollAndDollyTheCamera) {
    engine::Object* cam = engine::Object::Create("Camera");
    cam->transform().SetPosition({0.0f, 2.0f, -10.0f});
    auto* touch = cam->AddComponent<UtilTouchCamera>();
    engine::Input& in = engine.input();
    in.TouchDown(0, {400.0f, 900.0f});
    in.TouchDown(1, {600.0f, 900.0f});
    touch->Follow(in);   // the gesture starts: no change yet
    ExpectNear(cam->transform().position(), {0.0f, 2.0f, -10.0f});
    // Ends the touches' first frame, so the moves below count as a later step of the same gesture.
    in.BeginFrame();
    in.TouchMove(0, {350.0f, 900.0f});
    in.TouchMove(1, {650.0f, 900.0f});   // 100 pixels further apart, no twist
    touch->Follow(in);
    // The gap grows from 200 to 300 pixels, and the camera goes forward one unit per pixel: z from
    // -10 to 90.
    ExpectNear(cam->transform().position(), {0.0f, 2.0f, 90.0f});
    EXPECT_NEAR(cam->transform().eulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(CameraHelpersTest, OneFingerLeavesTheCameraAlone) {
    engine::Object* cam = engine::Object::Create("Camera");
    cam->transform().SetPosition({1.0f, 2.0f, 3.0f});
    auto* touch = cam->AddComponent<UtilTouchCamera>();
    engine::Input& in = engine.input();
    in.TouchDown(0, {400.0f, 900.0f});
    touch->Follow(in);
    in.BeginFrame();
    in.TouchMove(0, {500.0f, 1000.0f});
    // The finger has moved 100 pixels on both axes, yet a single touch must not start a gesture.
    touch->Follow(in);
    ExpectNear(cam->transform().position(), {1.0f, 2.0f, 3.0f});
}

}  // namespace
