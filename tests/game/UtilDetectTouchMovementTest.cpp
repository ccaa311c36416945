/*
 * Checks the calculation that turns two moving touches into a twist angle and a pinch distance.
 * Calculate reads an Input and leaves its results in static fields, which outlive both the call
 * and the test. Each test therefore builds its own Input and reads the fields right after
 * calculating, and the cases without a result fill them with stale values first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "src/game/UtilDetectTouchMovement.h"

namespace {

struct AngleCase {
    glm::vec2 p1, p2;
    float degrees;
};

class UtilDetectTouchMovementAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(UtilDetectTouchMovementAngle, RunsCounterClockwiseFromPlusX) {
    EXPECT_NEAR(UtilDetectTouchMovement::Angle(GetParam().p1, GetParam().p2), GetParam().degrees, 1e-3f);
}

// The angle stays within 0 to 360 instead of turning negative. From {1, 1} to {2, 0} the step is
// {1, -1}, which gives 315 rather than -45.
INSTANTIATE_TEST_SUITE_P(Directions, UtilDetectTouchMovementAngle,
                         ::testing::Values(AngleCase{{0, 0}, {0, -1}, 270.0f}, AngleCase{{0, 0}, {0, 1}, 90.0f},
                                           AngleCase{{0, 0}, {1, 0}, 0.0f}, AngleCase{{0, 0}, {-1, 0}, 180.0f},
                                           AngleCase{{1, 1}, {2, 0}, 315.0f}, AngleCase{{5, 5}, {4, 6}, 135.0f}));

void ExpectAllZero() {
    EXPECT_EQ(UtilDetectTouchMovement::turnAngleDelta, 0.0f);
    EXPECT_EQ(UtilDetectTouchMovement::turnAngle, 0.0f);
    EXPECT_EQ(UtilDetectTouchMovement::pinchDistanceDelta, 0.0f);
    EXPECT_EQ(UtilDetectTouchMovement::pinchDistance, 0.0f);
}

// Leaves stale values behind so that a calculation that forgets to reset them shows.
void Dirty() {
    UtilDetectTouchMovement::turnAngleDelta = UtilDetectTouchMovement::turnAngle = 7.0f;
    UtilDetectTouchMovement::pinchDistanceDelta = UtilDetectTouchMovement::pinchDistance = 7.0f;
}

TEST(UtilDetectTouchMovementTest, NoResultsWithoutTwoMovingTouches) {
    engine::Input none;
    Dirty();
    UtilDetectTouchMovement::Calculate(none);
    ExpectAllZero();

    engine::Input one;
    one.TouchDown(1, {100, 100});
    // BeginFrame closes the frame of the touch-down, so the move after it counts as this frame's
    // movement.
    one.BeginFrame();
    one.TouchMove(1, {150, 100});
    Dirty();
    UtilDetectTouchMovement::Calculate(one);
    ExpectAllZero();

    engine::Input still;  // two fingers down, neither moved this frame
    still.TouchDown(1, {100, 100});
    still.TouchDown(2, {200, 100});
    still.BeginFrame();
    Dirty();
    UtilDetectTouchMovement::Calculate(still);
    ExpectAllZero();
}

TEST(UtilDetectTouchMovementTest, PinchMeasuresTheChangeOfDistance) {
    engine::Input in;
    in.TouchDown(1, {100, 100});
    in.TouchDown(2, {200, 100});
    in.BeginFrame();
    in.TouchMove(2, {230, 100});
    UtilDetectTouchMovement::Calculate(in);
    // The fingers were 100 apart and are now 130 apart, so the change is 30.
    EXPECT_FLOAT_EQ(UtilDetectTouchMovement::pinchDistance, 130.0f);
    EXPECT_FLOAT_EQ(UtilDetectTouchMovement::pinchDistanceDelta, 30.0f);
    // A straight pull does not twist.
    EXPECT_EQ(UtilDetectTouchMovement::turnAngleDelta, 0.0f);
    EXPECT_EQ(UtilDetectTouchMovement::turnAngle, 0.0f);
}

TEST(UtilDetectTouchMovementTest, TwistIsTheShortestTurnTimesHalfPi) {
    engine::Input in;
    in.TouchDown(1, {0, 0});
    in.TouchDown(2, {100, 0});
    in.BeginFrame();
    in.TouchMove(2, {100 * std::cos(glm::radians(10.0f)), -100 * std::sin(glm::radians(10.0f))});  // to 350 degrees
    UtilDetectTouchMovement::Calculate(in);
    EXPECT_NEAR(UtilDetectTouchMovement::turnAngle, 350.0f, 1e-3f);
    // From 0 to 350 degrees the plain difference is 350, but the short way round is -10. Times
    // half pi that gives about -15.7.
    EXPECT_NEAR(UtilDetectTouchMovement::turnAngleDelta, -10.0f * 1.5707964f, 1e-3f);
    // The distance did not change: no pinch to speak of.
    EXPECT_NEAR(UtilDetectTouchMovement::pinchDistanceDelta, 0.0f, 1e-3f);
}

}  // namespace
