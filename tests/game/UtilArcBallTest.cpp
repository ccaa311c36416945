/*
 * Drives a body with an arc-ball through simulated pointer frames and compares its rotation and
 * velocity with values worked out by hand. A moving drag turns the body and stores a velocity.
 * Each frame's coasting step then turns it further by that velocity and damps it by 0.97. The
 * remaining tests cover what ends or blocks this motion: a finger held still, the decay to zero,
 * disabling, and a locked axis. The order of pointer frames matters, because a held frame without
 * movement clears the velocity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/scene/Object.h"
#include "game/support/PuzzleFixture.h"
#include "src/game/UtilArcBall.h"

namespace {

using engine::AngleAxis;

// The angle between two rotations, in degrees.
float Difference(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. Rounding can push
    // the value slightly above 1, where acos would give NaN, hence the clamp below.
    const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

// Press, Move and Release each run one frame carrying one pointer event, so a sequence of calls is
// also a count of frames. The body starts unrotated, which the tests use as their reference.
class UtilArcBallTest : public PuzzleFixture {
protected:
    engine::Object* body = nullptr;
    UtilArcBall* arcBall = nullptr;

    void SetUp() override {
        PuzzleFixture::SetUp();
        body = engine::Object::Create("Body");
        arcBall = body->AddComponent<UtilArcBall>();
    }
    glm::quat rotation() const { return body->transform().rotation(); }
    void Press(glm::vec2 p) {
        Frame([p](engine::Input& in) { in.PointerDown(p); });
    }
    void Move(glm::vec2 p) {
        Frame([p](engine::Input& in) { in.PointerMove(p); });
    }
    void Release(glm::vec2 p) {
        Frame([p](engine::Input& in) { in.PointerUp(p); });
    }
};

struct DragCase {
    glm::vec2 pixels;  // pointer movement in one frame
};

class UtilArcBallDrag : public UtilArcBallTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(UtilArcBallDrag, OneHeldFrameTurnsByDragPlusCoastingTerm) {
    const glm::vec2 start{500, 900};
    const glm::vec2 d = GetParam().pixels;
    Press(start);
    EXPECT_LT(Difference(rotation(), glm::quat(1, 0, 0, 0)), 1e-4f);  // a press alone does not turn
    Move(start + d);
    // Drag step: yaw by -0.52, pitch by +0.52; coasting step with velocity = delta: -0.6, +0.6.
    const glm::vec2 delta = d * arcBall->speed;
    // Each new turn is multiplied on the left, so it acts about a world axis after the earlier
    // ones. The order shows only when both axes move, as with {10, 5}, because turns about
    // different axes do not commute.
    glm::quat expected = AngleAxis(delta.x * kDt * -0.52f, {0, 1, 0});
    expected = AngleAxis(delta.y * kDt * 0.52f, {1, 0, 0}) * expected;
    expected = AngleAxis(delta.x * kDt * -0.6f, {0, 1, 0}) * expected;
    expected = AngleAxis(delta.y * kDt * 0.6f, {1, 0, 0}) * expected;
    EXPECT_LT(Difference(rotation(), expected), 1e-3f);
    // The velocity is the drag step, damped once.
    EXPECT_NEAR(arcBall->velocity.x, delta.x * 0.97f, 1e-4f);
    EXPECT_NEAR(arcBall->velocity.y, delta.y * 0.97f, 1e-4f);
    EXPECT_TRUE(arcBall->isDragging);
}

TEST_F(UtilArcBallTest, SingleAxisTurnIsOnePointOneTwoTimesSpeedTimesPixelsTimesDt) {
    struct Case {
        glm::vec2 pixels;
        glm::vec3 axis;   // the world axis a positive angle turns about
        float pixelsOnAxis;
    };
    const Case cases[] = {{{10, 0}, {0, -1, 0}, 10}, {{-7, 0}, {0, -1, 0}, -7}, {{0, 10}, {1, 0, 0}, 10}, {{0, -4}, {1, 0, 0}, -4}};
    for (const Case& c : cases) {
        // The rotation is reset by hand and the velocity by the still frame at the end of the
        // loop, so no case inherits motion from the one before.
        body->transform().SetRotation(glm::quat(1, 0, 0, 0));
        Press({500, 900});
        Move(glm::vec2{500, 900} + c.pixels);
        // 1.12 is the drag factor 0.52 plus the coasting factor 0.6. Both act in the same frame
        // about the same axis, so they simply add up.
        const float expected = 1.12f * arcBall->speed * c.pixelsOnAxis * kDt;
        EXPECT_LT(Difference(rotation(), AngleAxis(expected, c.axis)), 1e-3f) << c.pixels.x << ", " << c.pixels.y;
        Frame();  // hold still: stops the body
        Release(glm::vec2{500, 900} + c.pixels);
    }
}

// The first four moves use one axis each. The last two use both and so also test the order of yaw
// and pitch.
INSTANTIATE_TEST_SUITE_P(Moves, UtilArcBallDrag,
                         ::testing::Values(DragCase{{10, 0}}, DragCase{{-7, 0}}, DragCase{{0, 10}}, DragCase{{0, -4}},
                                           DragCase{{10, 5}}, DragCase{{-30, 12}}));

TEST_F(UtilArcBallTest, HeldPointerThatDoesNotMoveStopsTheBody) {
    Press({500, 900});
    Move({540, 900});
    // Without a velocity to clear, the check after the still frame would prove nothing.
    ASSERT_NE(arcBall->velocity, glm::vec2(0.0f));
    Frame();  // still held, not moved
    EXPECT_EQ(arcBall->velocity, glm::vec2(0.0f));
    const glm::quat before = rotation();
    Frames(5);
    EXPECT_LT(Difference(rotation(), before), 1e-5f);
}

TEST_F(UtilArcBallTest, ReleaseAfterAFastDragKeepsTurningAndClearsDragging) {
    Press({100, 900});
    Move({160, 900});
    // The release comes at the last position and directly after the move. A still frame in between
    // would stop the body and leave nothing to coast.
    Release({160, 900});
    EXPECT_FALSE(arcBall->isDragging);
    for (int i = 0; i < 10; ++i) {
        const glm::quat before = rotation();
        Frame();
        EXPECT_GT(Difference(rotation(), before), 0.01f) << "coasting stopped after " << i << " frames";
    }
}

// The limit of 0.01 is tested before the damping. After 302 frames the speed is 100 * 0.97^302,
// about 0.0101, so frame 303 still turns and damps it to about 0.0098. Frame 304 finds it within
// the limit and sets it to zero. The two signs show that the size counts, not the direction.
TEST_F(UtilArcBallTest, SpeedOf100DecaysFor303FramesAndIsZeroedOnTheNext) {
    arcBall->velocity = {100.0f, -100.0f};
    Frames(303);
    EXPECT_GT(std::abs(arcBall->velocity.x), 0.0f);
    EXPECT_LE(std::abs(arcBall->velocity.x), 0.01f);
    EXPECT_NEAR(arcBall->velocity.x, 100.0f * std::pow(0.97f, 303.0f), 1e-4f);
    EXPECT_NEAR(arcBall->velocity.y, -100.0f * std::pow(0.97f, 303.0f), 1e-4f);
    Frame();
    EXPECT_EQ(arcBall->velocity, glm::vec2(0.0f));
    const glm::quat settled = rotation();
    Frames(10);
    EXPECT_LT(Difference(rotation(), settled), 1e-6f);
}

TEST_F(UtilArcBallTest, CoastingTurnsByPointSixTimesVelocityTimesDt) {
    arcBall->velocity = {50.0f, 0.0f};
    Frame();
    EXPECT_LT(Difference(rotation(), AngleAxis(50.0f * kDt * -0.6f, {0, 1, 0})), 1e-4f);
    Frame();
    // The first frame turns with the full 50 and damps afterwards, so the second uses 48.5. Both
    // turns share an axis, which gives 98.5 in total.
    EXPECT_LT(Difference(rotation(), AngleAxis((50.0f + 50.0f * 0.97f) * kDt * -0.6f, {0, 1, 0})), 1e-4f);
}

TEST_F(UtilArcBallTest, EnablingWhileHeldMakesNoJump) {
    arcBall->SetEnabled(false);
    Press({100, 100});
    Move({700, 400});  // the finger travels while the arc-ball is off
    EXPECT_FALSE(arcBall->isDragging);
    EXPECT_LT(Difference(rotation(), glm::quat(1, 0, 0, 0)), 1e-5f);
    arcBall->SetEnabled(true);
    EXPECT_TRUE(arcBall->isDragging);
    // Enabling takes over the pointer's present position. Had the press at {100, 100} stayed the
    // reference, the next frame would turn by a drag of 600 by 300 pixels.
    EXPECT_EQ(arcBall->prevPoint, glm::vec2(700, 400));
    Frame();  // held, not moved since enabling
    EXPECT_LT(Difference(rotation(), glm::quat(1, 0, 0, 0)), 1e-5f);
}

TEST_F(UtilArcBallTest, DisablingFreezesTheCoasting) {
    arcBall->velocity = {80.0f, 40.0f};
    // One frame of coasting comes first, so the body is in motion when the component is switched
    // off.
    Frame();
    arcBall->SetEnabled(false);
    const glm::quat frozen = rotation();
    Frames(20);
    EXPECT_LT(Difference(rotation(), frozen), 1e-6f);
}

struct LockCase {
    bool horizontal;  // which axis stays unlocked
};

class UtilArcBallLocked : public UtilArcBallTest, public ::testing::WithParamInterface<LockCase> {};

// Locking an axis skips its turn and its damping, but the drag still stores the velocity. The
// value therefore stays at 20 times the speed, even after release.
TEST_P(UtilArcBallLocked, LockedAxisNeitherTurnsNorDecaysButItsVelocityIsWritten) {
    const bool horizontalOpen = GetParam().horizontal;
    arcBall->isHorizontal = horizontalOpen;
    arcBall->isVertical = !horizontalOpen;
    const glm::vec2 move = horizontalOpen ? glm::vec2(0, 20) : glm::vec2(20, 0);  // along the locked axis
    Press({500, 900});
    Move(glm::vec2{500, 900} + move);
    EXPECT_LT(Difference(rotation(), glm::quat(1, 0, 0, 0)), 1e-5f);
    const float written = horizontalOpen ? arcBall->velocity.y : arcBall->velocity.x;
    EXPECT_FLOAT_EQ(written, 20.0f * arcBall->speed);  // not damped
    Release(glm::vec2{500, 900} + move);
    // On an open axis 30 frames would leave about 0.40 of the velocity, since 0.97^30 is about
    // 0.40, so a decay here could not go unnoticed.
    Frames(30);
    EXPECT_LT(Difference(rotation(), glm::quat(1, 0, 0, 0)), 1e-5f);
    EXPECT_FLOAT_EQ(horizontalOpen ? arcBall->velocity.y : arcBall->velocity.x, 20.0f * arcBall->speed);
}

INSTANTIATE_TEST_SUITE_P(Axes, UtilArcBallLocked, ::testing::Values(LockCase{true}, LockCase{false}));

}  // namespace
