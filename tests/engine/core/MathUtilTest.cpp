/*
 * Checks the conversions between Euler angles in degrees and quaternions, and the small angle and
 * interpolation helpers. Rotations are tested first by where they send the axes, which fixes the
 * turning order and handedness, and then by reading angles back from the quaternion. One rotation
 * has several sets of angles, so the read-back is compared either as a rotation or with the one
 * set the code is expected to choose.
 */
#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"

using engine::EulerFromQuat;
using engine::QuatFromEuler;

namespace {

// Compares along the shorter way round the circle, so 359.999 and 0 count as 0.001 apart and not
// as almost a full turn.
void ExpectAngle(float expected, float actual) {
    float d = std::abs(engine::DeltaAngle(expected, actual));
    EXPECT_LT(d, 0.01f) << "expected " << expected << " got " << actual;
}

TEST(Euler, RotationTurnsZThenXThenY) {
    // (90, 90, 0): X first takes +Y to +Z, then Y takes +Z to +X.
    glm::vec3 up = QuatFromEuler({90, 90, 0}) * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.x, 1.0f, 1e-5f);
    EXPECT_NEAR(up.y, 0.0f, 1e-5f);
    // (0, 90, 90): Z first takes +X to +Y, Y leaves +Y alone.
    glm::vec3 right = QuatFromEuler({0, 90, 90}) * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.y, 1.0f, 1e-5f);
    // Left-handed: a positive turn about +Y takes forward (+Z) to right (+X).
    glm::vec3 fwd = QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(fwd.x, 1.0f, 1e-5f);
}

TEST(Euler, ReadBackLiesInRangeAndRoundTrips) {
    const glm::vec3 cases[] = {{0, 0, 0},     {10, 20, 30},   {-10, -20, -30}, {45, 180, 0},
                               {80, 350, 5},  {275, 10, 200}, {0, 0, 359},     {30, -90, 90},
                               {-3.5f, 3.5f, 0}, {0, 356.5f, 0}};
    for (auto c : cases) {
        // The read-back need not equal the input: -10 comes back as 350. What is checked is the
        // range of each angle and that the rotation is the same.
        glm::vec3 e = EulerFromQuat(QuatFromEuler(c));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // X stays within a quarter turn of level, as 0 to 90 or 270 to 360. Steeper inputs are
        // expressed through Y and Z instead. The small margin allows for float error at the
        // limits.
        EXPECT_TRUE(e.x <= 90.0f + 1e-3f || e.x >= 270.0f - 1e-3f) << e.x;
        // The read-back angles describe the same rotation.
        glm::quat a = QuatFromEuler(c), b = QuatFromEuler(e);
        // A quaternion and its negative describe the same rotation, so a dot product of -1 is as
        // good a match as 1.
        EXPECT_GT(std::abs(glm::dot(a, b)), 0.99999f) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(Euler, ReadBackKeepsSimpleAnglesAsGiven) {
    // The last case has X past 90 degrees. It folds back to 180 - 100 = 80, and Y and Z each take
    // a half turn to make up for it.
    struct Case { glm::vec3 in, out; } cases[] = {
        {{-10, 0, 0}, {350, 0, 0}}, {{0, -90, 0}, {0, 270, 0}}, {{20, 30, 40}, {20, 30, 40}},
        {{0, 0, -1}, {0, 0, 359}},  {{100, 0, 0}, {80, 180, 180}},
    };
    for (auto& c : cases) {
        glm::vec3 e = EulerFromQuat(QuatFromEuler(c.in));
        ExpectAngle(c.out.x, e.x);
        ExpectAngle(c.out.y, e.y);
        ExpectAngle(c.out.z, e.z);
    }
}

TEST(Euler, LookRotationPointsForwardWithUpRoughlyUp) {
    glm::quat q = engine::LookRotation({1, 0, 0}, {0, 1, 0});
    glm::vec3 f = q * glm::vec3(0, 0, 1), u = q * glm::vec3(0, 1, 0);
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(u.y, 1.0f, 1e-5f);
    // Facing back towards the viewer (-Z) is a half turn about Y.
    glm::vec3 e = EulerFromQuat(engine::LookRotation({0, 0, -1}));
    ExpectAngle(0, e.x);
    ExpectAngle(180, e.y);
    ExpectAngle(0, e.z);
}

TEST(MathHelpers, NormalizeAndDeltaAngle) {
    // The last input is a trap: adding 360 to -1e-9 rounds to exactly 360 in float, which lies
    // outside the range, so the result has to be 0.
    struct Case { float in, norm; } cases[] = {{-0.0001f, 359.9999f}, {360, 0}, {725, 5}, {-360, 0}, {-1e-9f, 0}};
    for (auto& c : cases) EXPECT_NEAR(engine::NormalizeAngle(c.in), c.norm, 1e-3f) << c.in;
    // The difference is signed and takes the short way through 0: from 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(engine::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(engine::DeltaAngle(10, 350), -20);
    // A step longer than the distance left stops at the target, so 2 towards 1 gives 1.
    EXPECT_FLOAT_EQ(engine::MoveTowards(0, 1, 2), 1);
    EXPECT_FLOAT_EQ(engine::MoveTowards(0, -1, 0.25f), -0.25f);
    // The fraction is clamped to 1, so 2 gives the end value 10 and not 20.
    EXPECT_FLOAT_EQ(engine::Lerp(0, 10, 2), 10);
}

}  // namespace
