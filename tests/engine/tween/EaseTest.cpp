/*
 * Checks the easing curves against known values and the conversion between curves and their names.
 * One table of points drives a parameterised suite, which tests both the shape and the name of the
 * listed curves and labels its instances with those names. Separate tests cover the peak of an
 * overshooting curve, the default, and parsing, where an unknown name yields the default and
 * leaves an error in the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"

using engine::Ease;

namespace {

// The listed InOut curves all pass 0.5 at half way, so only the quarter value tells them apart.
// For InOutQuad it is 2 * 0.25 * 0.25 = 0.125.
struct EasePoints {
    Ease ease;
    float quarter;  // value at t = 0.25
    float half;     // value at t = 0.5
};

// Closed forms of each curve at a quarter and at half way.
const EasePoints kPoints[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InQuint, 0.0009765625f, 0.03125f},
    {Ease::OutQuint, 0.7626953125f, 0.96875f},
    {Ease::InOutQuint, 0.015625f, 0.5f},
    {Ease::InSine, 0.0761204675f, 0.2928932188f},   // 1 - cos(pi/8), 1 - cos(pi/4)
    {Ease::OutSine, 0.3826834324f, 0.7071067812f},  // sin(pi/8), sin(pi/4)
    {Ease::InOutSine, 0.1464466094f, 0.5f},
    {Ease::InExpo, 0.0055242717f, 0.03125f},        // 2^-7.5, 2^-5
    {Ease::OutExpo, 0.8232233047f, 0.96875f},
    {Ease::InOutExpo, 0.015625f, 0.5f},
    {Ease::InCirc, 0.0317541634f, 0.1339745962f},
    {Ease::OutCirc, 0.6614378278f, 0.8660254038f},
    {Ease::InOutCirc, 0.0669872981f, 0.5f},
    {Ease::InBack, -0.0641365625f, -0.0876975f},
    {Ease::OutBack, 0.8174096875f, 1.0876975f},
    {Ease::InOutBack, -0.0996818438f, 0.5f},
    {Ease::InBounce, 0.02734375f, 0.234375f},
    {Ease::OutBounce, 0.47265625f, 0.765625f},
    {Ease::InOutBounce, 0.1171875f, 0.5f},
    {Ease::InElastic, -0.0055242717f, -0.015625f},
    {Ease::OutElastic, 0.9116116524f, 1.015625f},
    {Ease::InOutElastic, 0.0119694380f, 0.5f},
};

class EaseCurveTest : public ::testing::TestWithParam<EasePoints> {};

TEST_P(EaseCurveTest, HitsKnownPointsAndEndsExactly) {
    const EasePoints& p = GetParam();
    // The ends are compared exactly, the points between with a tolerance. An exponential curve
    // does not reach its end by formula alone: the 2^-7.5 listed at a quarter follows from 2^(10t
    // - 10), which at t = 0 still gives 2^-10, about 0.001.
    EXPECT_EQ(engine::EvaluateEase(p.ease, 0.0f), 0.0f);
    EXPECT_NEAR(engine::EvaluateEase(p.ease, 0.25f), p.quarter, 1e-5f);
    EXPECT_NEAR(engine::EvaluateEase(p.ease, 0.5f), p.half, 1e-5f);
    EXPECT_EQ(engine::EvaluateEase(p.ease, 1.0f), 1.0f);
    // Progress outside [0, 1] is clamped, so a late or early step never runs past the ends.
    EXPECT_EQ(engine::EvaluateEase(p.ease, -0.5f), 0.0f);
    EXPECT_EQ(engine::EvaluateEase(p.ease, 1.5f), 1.0f);
}

TEST_P(EaseCurveTest, NameRoundTrips) {
    const Ease ease = GetParam().ease;
    // Starts from a curve other than the expected one, so a parse that reports success without
    // writing its result fails.
    Ease parsed = Ease::Linear == ease ? Ease::OutQuad : Ease::Linear;
    ASSERT_TRUE(engine::TryParseEase(engine::EaseName(ease), parsed));
    EXPECT_EQ(parsed, ease);
}

// The curve names end up in test names, so they must be unique and made of characters googletest
// allows.
INSTANTIATE_TEST_SUITE_P(AllCurves, EaseCurveTest, ::testing::ValuesIn(kPoints), [](const auto& testCase) {
    return std::string(engine::EaseName(testCase.param.ease));
});

TEST(EaseTest, OutBackOvershootsToItsPeak) {
    float peak = 0.0f;
    float peakAt = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        const float v = engine::EvaluateEase(Ease::OutBack, t);
        // The strict comparison keeps the first sample that reaches the peak.
        if (v > peak) {
            peak = v;
            peakAt = t;
        }
    }
    // With the overshoot 1.70158 the curve peaks 10 % past its end a little after half way.
    EXPECT_NEAR(peak, 1.1f, 1e-3f);
    // Samples lie 0.001 apart, well within this tolerance. The slope is zero where 1 - t = 2 *
    // 1.70158 / (3 * 2.70158), about 0.42, hence t = 0.58.
    EXPECT_NEAR(peakAt, 0.58f, 0.01f);
}

TEST(EaseTest, DefaultIsOutQuad) { EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad); }

struct ParseCase {
    const char* text;
    // Also says whether the error log must stay empty.
    bool known;
    Ease ease;
};

TEST(EaseTest, ParsesLayoutNamesIgnoringCase) {
    // Case is ignored but blanks are not trimmed. As the default is OutQuad, "outquad" and
    // "OutQuad " return the same curve, and only the error log tells the accepted text from the
    // rejected one.
    const ParseCase cases[] = {
        {"Linear", true, Ease::Linear},       {"outquad", true, Ease::OutQuad},
        {"OUTBACK", true, Ease::OutBack},     {"InOutQuart", true, Ease::InOutQuart},
        {"outQuint", true, Ease::OutQuint},   {"Wobble", false, engine::kDefaultEase},
        {"", false, engine::kDefaultEase},    {"OutQuad ", false, engine::kDefaultEase},
    };
    engine::Log::SetQuiet(true);
    for (const ParseCase& c : cases) {
        // Cleared for each case, so an error from an earlier text cannot count against the next.
        engine::Log::ClearErrors();
        EXPECT_EQ(engine::ParseEase(c.text), c.ease) << '"' << c.text << '"';
        EXPECT_EQ(engine::Log::ErrorLines().empty(), c.known) << '"' << c.text << '"';
    }
    // These tests have no fixture to restore the shared log, so this one does it itself.
    engine::Log::ClearErrors();
    engine::Log::SetQuiet(false);
}

}  // namespace
