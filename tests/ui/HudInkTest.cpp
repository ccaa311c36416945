// Texts that stand on a land's sky keep their layout colour where it reads, and are taken lighter
// or darker until they do where it does not.
#include <gtest/gtest.h>

#include "src/ui/HudInk.h"

namespace {

glm::vec3 Rgb(unsigned hex) { return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f}; }

TEST(HudInkTest, ContrastFollowsTheLuminanceRatio) {
    EXPECT_NEAR(HudInk::Contrast(Rgb(0x000000), Rgb(0xffffff)), 21.0f, 0.01f);
    EXPECT_NEAR(HudInk::Contrast(Rgb(0xffffff), Rgb(0x000000)), 21.0f, 0.01f) << "either order";
    EXPECT_NEAR(HudInk::Contrast(Rgb(0x777777), Rgb(0x777777)), 1.0f, 1e-5f);
    // The play timer's ink over Firefly Grove's night sky, as the players saw it.
    EXPECT_NEAR(HudInk::Contrast(Rgb(0x2b3a67), Rgb(0x1b2447)), 1.37f, 0.02f);
}

TEST(HudInkTest, AnInkThatCannotBeReadIsTakenLighterOrDarkerUntilItCan) {
    struct Case {
        const char* what;
        unsigned ink, sky;
        bool kept;        // the layout's own colour reads already
        bool lighter;     // otherwise: taken toward white (else toward navy)
    } cases[] = {
        {"the timer over the day sky", 0x2b3a67, 0x9ed1f2, true, false},
        {"the timer over the night sky", 0x2b3a67, 0x1b2447, false, true},
        {"\"Great!\" over the day sky", 0xff6b3d, 0x9ed1f2, false, false},
        {"\"Great!\" over the night sky", 0xff6b3d, 0x1b2447, true, false},
        {"grey over a mid-grey sky", 0x777777, 0x767676, false, true},
    };
    for (const Case& c : cases) {
        const glm::vec4 ink(Rgb(c.ink), 0.8f);
        const glm::vec4 out = HudInk::Readable(ink, Rgb(c.sky));
        EXPECT_GE(HudInk::Contrast(glm::vec3(out), Rgb(c.sky)), HudInk::kMinContrast) << c.what;
        EXPECT_EQ(out.a, 0.8f) << c.what;
        if (c.kept) {
            EXPECT_EQ(out, ink) << c.what;
            continue;
        }
        EXPECT_NE(out, ink) << c.what;
        const float before = HudInk::Luminance(glm::vec3(ink)), after = HudInk::Luminance(glm::vec3(out));
        if (c.lighter) EXPECT_GT(after, before) << c.what;
        else EXPECT_LT(after, before) << c.what;
        // No further than it needs: one step less would not read.
        EXPECT_LT(HudInk::Contrast(glm::mix(glm::vec3(ink), glm::vec3(out), 0.9f), Rgb(c.sky)), HudInk::kMinContrast) << c.what;
    }
}

}  // namespace
