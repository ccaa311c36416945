/*
 * Checks the helpers that take a start, an end and a callback instead of a getter and setter; they
 * are given the fixture's manager, so that Steps drives them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenFixture.h"
#include "engine/tween/Tweens.h"

using engine::Ease;

namespace {

class TweensTest : public TweenFixture {};

TEST_F(TweensTest, PlainValuesRunFromTheirStartAndHandOverEveryValue) {
    std::vector<float> seen;
    engine::TweenFloat(0.0f, 1.0f, 0.05f, [&](float v) { seen.push_back(v); }, manager).SetEase(Ease::Linear);
    EXPECT_TRUE(seen.empty());  // nothing is written before the first step
    // 0.05 s is three steps, so the last two of the five hand over nothing.
    Steps(5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(seen[1], 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ(seen[2], 1.0f);

    glm::vec4 colour(0.0f);
    engine::TweenColor({1, 1, 1, 0}, {1, 0.5f, 0, 1}, 0.1f, [&](const glm::vec4& c) { colour = c; }, manager)
        .SetEase(Ease::Linear);
    // Half of 0.1 s: green is midway from 1 to 0.5.
    Steps(3);
    EXPECT_NEAR(colour.g, 0.75f, 1e-5f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
    Steps(3);
    EXPECT_EQ(colour, glm::vec4(1, 0.5f, 0, 1));

    glm::vec2 anchored(0.0f);
    engine::TweenVector2({0, -55}, {0, 0}, 0.1f, [&](const glm::vec2& p) { anchored = p; }, manager).From(glm::vec2(0, -100));
    EXPECT_EQ(anchored, glm::vec2(0, -100));  // From still writes at once
    Steps(6);
    EXPECT_EQ(anchored, glm::vec2(0, 0));
}

TEST_F(TweensTest, PlainValueWithoutCallbackStillRuns) {
    // With no callback the values go nowhere, but the tween must still end on time.
    engine::Tween t = engine::TweenFloat(0.0f, 1.0f, 0.1f, nullptr, manager);
    Steps(6);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
