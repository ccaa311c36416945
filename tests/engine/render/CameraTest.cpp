/*
 * Checks how a camera turns world points into screen pixels and back, builds rays from pixels, is
 * chosen as the main camera and filters layers. Cameras come from MakeCamera on a fixed 1080 x
 * 1920 screen, and the expected pixels follow from that size and the lens values set there. Tests
 * that loop over several cameras destroy each one before making the next.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"

using engine::Camera;
using engine::Object;

namespace {

class CameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The screen size is static, shared by all cameras, and every expected pixel depends on
        // it: the centre is (540, 960).
        Camera::SetScreenSize(1080, 1920);
    }
    // Sets both the orthographic size and the field of view, so the flag alone decides which one
    // counts. The camera belongs to its object, so callers remove it by destroying that object.
    Camera* MakeCamera(bool ortho, glm::vec3 position, glm::vec3 euler = {0, 0, 0}) {
        Object* o = Object::Create("Camera");
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
        Camera* c = o->AddComponent<Camera>();
        c->orthographic = ortho;
        // Half the view height in world units: a point 10 above the axis lands on the top edge, y
        // = 1920.
        c->orthographicSize = 10.0f;
        c->fieldOfView = 60.0f;
        return c;
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ScreenPointsStartBottomLeftAndLookAlongPlusZ) {
    struct Case {
        const char* what;
        bool ortho;
        glm::vec3 world;
        glm::vec3 screen;
    };
    // Camera at (0, 0, -10) looking along +Z: +X is right on screen, +Y is up, z is the distance.
    const float h = 10.0f * std::tan(glm::radians(30.0f));  // half height of the view 10 m ahead
    // The half width follows from the aspect ratio: h is about 5.77, so w is about 3.25. A point
    // at w / 2 lies a quarter of the screen right of centre, 540 + 270 = 810.
    const float w = h * 1080.0f / 1920.0f;
    const Case cases[] = {
        {"centre (perspective)", false, {0, 0, 0}, {540, 960, 10}},
        {"top-right corner (perspective)", false, {w, h, 0}, {1080, 1920, 10}},
        {"bottom-left corner (perspective)", false, {-w, -h, 0}, {0, 0, 10}},
        {"right half is +X", false, {w / 2, 0, 0}, {810, 960, 10}},
        {"centre (orthographic)", true, {0, 0, 5}, {540, 960, 15}},
        {"top edge (orthographic)", true, {0, 10, 0}, {540, 1920, 10}},
        {"left edge (orthographic)", true, {-10 * 1080.0f / 1920.0f, 0, 0}, {0, 960, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* cam = MakeCamera(c.ortho, {0, 0, -10});
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.05f);
        Object::DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraTest, WorldScreenWorldRoundTrips) {
    struct Case {
        bool ortho;
        glm::vec3 position;
        glm::vec3 euler;
        glm::vec3 world;
    };
    // The turned cameras cover each axis. In the fourth case a yaw of 200 degrees faces the camera
    // back towards -Z, so a point at z = -4 is ahead of a camera at z = 6.
    const Case cases[] = {
        {false, {0, 0, -10}, {0, 0, 0}, {1, 2, 3}},
        {false, {3, 4, -8}, {20, 30, 0}, {2, 1, 5}},
        {false, {0, 10, 0}, {90, 0, 0}, {1, 0, -2}},  // looking straight down
        {false, {-2, 1, 6}, {10, 200, 15}, {-3, 0, -4}},
        {true, {0, 0, -10}, {0, 0, 0}, {4, -3, 1}},
        {true, {5, 5, -5}, {35, 315, 0}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Camera* cam = MakeCamera(c.ortho, c.position, c.euler);
        const glm::vec3 screen = cam->WorldToScreenPoint(c.world);
        ASSERT_GT(screen.z, 0.0f) << "the point must be in front of the camera";
        // The round trip works because screen.z carries the distance; x and y alone would only fix
        // a line.
        ExpectNear(cam->ScreenToWorldPoint(screen), c.world, 1e-3f);
        Object::DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraTest, ViewportRectMovesScreenPoints) {
    Camera* cam = MakeCamera(false, {0, 0, -10});
    // The rect is x, y, width and height as shares of the screen: pixels 540 to 1080 across and 0
    // to 960 up, with the centre at (810, 480).
    cam->rect = {0.5f, 0.0f, 0.5f, 0.5f};  // bottom-right quarter
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 810.0f, 0.01f);
    EXPECT_NEAR(centre.y, 480.0f, 0.01f);
    ExpectNear(cam->ScreenToWorldPoint(centre), {0, 0, 0}, 1e-4f);
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndHitsThePoint) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera(ortho, {1, 2, -10}, {10, 20, 0});
        const glm::vec3 target{0.5f, 1.5f, 2.0f};
        const glm::vec3 screen = cam->WorldToScreenPoint(target);
        const engine::Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Projecting the origin back gives its distance ahead of the camera, which must be the
        // near plane's.
        EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-3f);
        // The target lies on the ray.
        const float along = glm::dot(target - ray.origin, ray.direction);
        // The direction has length 1, so the dot product is the distance to the ray point nearest
        // the target. That point equals the target only if the ray passes through it.
        ExpectNear(ray.GetPoint(along), target, 1e-3f);
        // Orthographic rays are parallel to the view direction; perspective rays spread out, so
        // this holds only for the first kind.
        if (ortho) ExpectNear(ray.direction, cam->transform().forward(), 1e-5f);
        Object::DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // This camera stays enabled but untagged throughout, so each null below also shows that main()
    // does not fall back to it.
    Camera* other = MakeCamera(false, {0, 0, 0});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* tagged = MakeCamera(false, {0, 0, 0});
    tagged->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again first, so the inactive object is the only reason for the last null.
    tagged->SetEnabled(true);
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera* cam = MakeCamera(false, {0, 0, 0});
    // Bit n stands for layer n, so this mask, 33, draws layers 0 and 5.
    cam->cullingMask = (1u << 5) | 1u;
    EXPECT_TRUE(cam->DrawsLayer(0));
    EXPECT_TRUE(cam->DrawsLayer(5));
    EXPECT_FALSE(cam->DrawsLayer(4));
    // Layers -1 and 32 have no bit in a 32-bit mask, and shifting by them is undefined in C++, so
    // the answer must not come from a plain shift.
    EXPECT_FALSE(cam->DrawsLayer(-1));
    EXPECT_FALSE(cam->DrawsLayer(32));
}

}  // namespace
