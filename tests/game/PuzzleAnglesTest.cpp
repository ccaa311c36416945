/*
 * Checks the two angle helpers of PuzzleAngles with fixed values in degrees. IsSolved is run over
 * a table of pitch, yaw and roll, and Signed is checked at a few points around the circle.
 */
#include <gtest/gtest.h>

#include "src/game/PuzzleAngles.h"

namespace {

struct SolvedCase {
    glm::vec3 euler;
    bool solved;
};

class PuzzleAnglesSolved : public ::testing::TestWithParam<SolvedCase> {};

// An angle counts by its distance from zero around the circle: 356.5 is -3.5 and passes, 356.4 is
// -3.6 and fails, and 363.5 is 3.5 again and passes.
TEST_P(PuzzleAnglesSolved, PitchAndYawWithinThreeAndAHalfDegreesPassWhateverTheRoll) {
    EXPECT_EQ(PuzzleAngles::IsSolved(GetParam().euler), GetParam().solved)
        << GetParam().euler.x << ", " << GetParam().euler.y << ", " << GetParam().euler.z;
}

INSTANTIATE_TEST_SUITE_P(Limits, PuzzleAnglesSolved,
                         ::testing::Values(SolvedCase{{3.5f, 356.5f, 0.0f}, true},    // both limits pass
                                           SolvedCase{{3.6f, 0.0f, 0.0f}, false},     // just past on x
                                           SolvedCase{{0.0f, 3.6f, 0.0f}, false},     // just past on y
                                           SolvedCase{{356.4f, 0.0f, 0.0f}, false},   // just short of 356.5
                                           SolvedCase{{0.0f, 0.0f, 0.0f}, true},
                                           SolvedCase{{359.9f, 1.0f, 123.0f}, true},  // the roll is free
                                           SolvedCase{{0.0f, 180.0f, 0.0f}, false},   // facing away
                                           SolvedCase{{-3.5f, 363.5f, 0.0f}, true},   // outside [0, 360) too
                                           SolvedCase{{0.0f, 363.6f, 0.0f}, false}));

// Angles above 180 lose a full turn, so 270 becomes 270 - 360 = -90, while 180 itself stays
// positive.
TEST(PuzzleAnglesTest, SignedFoldsIntoPlusMinus180) {
    EXPECT_FLOAT_EQ(PuzzleAngles::Signed(350.0f), -10.0f);
    EXPECT_FLOAT_EQ(PuzzleAngles::Signed(10.0f), 10.0f);
    EXPECT_FLOAT_EQ(PuzzleAngles::Signed(180.0f), 180.0f);
    EXPECT_FLOAT_EQ(PuzzleAngles::Signed(270.0f), -90.0f);
}

}  // namespace
