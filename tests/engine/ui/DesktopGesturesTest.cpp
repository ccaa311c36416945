/*
 * Feeds pointer positions with button, Ctrl and Shift flags to the gesture helper, frame by frame,
 * and reads back the pair of touches it puts into Input.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/ui/DesktopGestures.h"

namespace {

const glm::vec2 kScreen{1000, 2000}, kCentre{500, 1000};

float Spread(const engine::Input& in) { return glm::length(in.GetTouch(0).position - in.GetTouch(1).position); }
float Angle(const engine::Input& in) {
    const glm::vec2 d = in.GetTouch(0).position - in.GetTouch(1).position;
    return std::atan2(d.y, d.x);
}

TEST(DesktopGesturesTest, CtrlDragPinchesAboutTheCentre) {
    engine::Input in;
    engine::DesktopGestures g;
    EXPECT_TRUE(g.Update(in, kCentre + glm::vec2(100, 0), true, true, false, kScreen));
    // The touches lie mirrored about the centre, so a pointer 100 away from it gives a spread of
    // 200.
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_FLOAT_EQ(Spread(in), 200.0f);
    EXPECT_EQ((in.GetTouch(0).position + in.GetTouch(1).position) * 0.5f, kCentre);
    in.BeginFrame();
    g.Update(in, kCentre + glm::vec2(0, 300), true, true, false, kScreen);  // farther, at another angle
    EXPECT_FLOAT_EQ(Spread(in), 600.0f);
    EXPECT_NEAR(Angle(in), 0.0f, 1e-5f);  // a pinch does not turn
    in.BeginFrame();
    g.Update(in, kCentre, false, true, false, kScreen);
    EXPECT_EQ(in.GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_FALSE(g.active());
}

TEST(DesktopGesturesTest, ShiftDragTwistsAtAFixedSpread) {
    engine::Input in;
    engine::DesktopGestures g;
    g.Update(in, kCentre + glm::vec2(100, 0), true, false, true, kScreen);
    in.BeginFrame();
    // The pointer is now 400 away, but a twist keeps the first spread of 200 and follows only the
    // direction, a quarter turn.
    g.Update(in, kCentre + glm::vec2(0, 400), true, false, true, kScreen);
    EXPECT_FLOAT_EQ(Spread(in), 200.0f);
    EXPECT_NEAR(Angle(in), 1.5707963f, 1e-5f);
    EXPECT_EQ(in.GetTouch(0).phase, engine::TouchPhase::Moved);
}

TEST(DesktopGesturesTest, APlainDragIsLeftToThePointer) {
    engine::Input in;
    engine::DesktopGestures g;
    // With neither modifier held, Update returns false and adds no touches, even though the button
    // is down.
    EXPECT_FALSE(g.Update(in, {10, 10}, true, false, false, kScreen));
    EXPECT_EQ(in.touchCount(), 0);
}

}  // namespace
