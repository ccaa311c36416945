#include <gtest/gtest.h>

#include "engine/app/WindowFit.h"

namespace {

using engine::GameViewport;
using engine::ScreenRect;
using engine::WindowFit;
constexpr float kPortrait = 9.0f / 16.0f;

TEST(WindowFitTest, AFirstStartTakesTheLargestPortraitWindowThatFitsUnderTheTitleBar) {
    struct Case {
        const char* screen;
        std::vector<ScreenRect> areas;
        int width, height, x, y;
    };
    const Case cases[] = {
        // A laptop with a 32-pixel panel at the bottom: the whole window, title bar included, is on screen.
        {"1366x768", {{0, 0, 1366, 736}}, 391, 696, 487, 40},
        {"1920x1080", {{0, 0, 1920, 1052}}, 569, 1012, 675, 40},
        {"portrait phone-like 1080x1920", {{0, 0, 1080, 1920}}, 1057, 1880, 11, 40},
        // Narrower than 9:16 would need: the width decides.
        {"narrow 400x1000", {{0, 0, 400, 1000}}, 400, 711, 0, 164},
        // The primary display is the first, wherever it sits on the desktop.
        {"second of two", {{1920, 0, 1366, 768}, {0, 0, 1920, 1080}}, 409, 728, 2398, 40},
    };
    for (const Case& c : cases) {
        const auto p = WindowFit::Choose(c.areas, std::nullopt, false, kPortrait);
        EXPECT_EQ(p.width, c.width) << c.screen;
        EXPECT_EQ(p.height, c.height) << c.screen;
        ASSERT_TRUE(p.position) << c.screen;
        EXPECT_EQ(p.position->x, c.x) << c.screen;
        EXPECT_EQ(p.position->y, c.y) << c.screen;
        const ScreenRect& area = c.areas.front();
        EXPECT_GE(p.position->y - WindowFit::kTitleBarAllowance, area.y) << c.screen << ": the title bar is off the screen";
        EXPECT_LE(p.position->y + p.height, area.y + area.height) << c.screen;
        EXPECT_LE(p.position->x + p.width, area.x + area.width) << c.screen;
    }
}

TEST(WindowFitTest, TheLastFrameComesBackOnlyWhereItStillFits) {
    const std::vector<ScreenRect> laptop{{0, 0, 1366, 736}};
    struct Case {
        const char* what;
        ScreenRect remembered;
        bool kept;
    };
    const Case cases[] = {
        {"moved and resized by the player", {100, 60, 300, 533}, true},
        {"a frame from a larger screen", {0, 40, 569, 1012}, false},
        {"on a display that is gone", {2000, 100, 400, 700}, false},
        {"its title bar above the screen", {100, 10, 300, 533}, false},
    };
    for (const Case& c : cases) {
        const auto p = WindowFit::Choose(laptop, c.remembered, false, kPortrait);
        ASSERT_TRUE(p.position) << c.what;
        if (c.kept) {
            EXPECT_EQ(p.width, c.remembered.width) << c.what;
            EXPECT_EQ(p.height, c.remembered.height) << c.what;
            EXPECT_EQ(*p.position, glm::ivec2(c.remembered.x, c.remembered.y)) << c.what;
        } else {
            EXPECT_EQ(p.width, 391) << c.what << ": the first-start size again";
            EXPECT_EQ(p.height, 696) << c.what;
        }
    }
    EXPECT_TRUE(WindowFit::Choose(laptop, std::nullopt, true, kPortrait).fullscreen) << "fullscreen is remembered too";
    // Nothing known of the screen: the default size, centred by the window system.
    const auto unknown = WindowFit::Choose({}, std::nullopt, false, kPortrait);
    EXPECT_FALSE(unknown.position);
    EXPECT_EQ(unknown.width, 540);
}

TEST(WindowFitTest, TheGameKeepsItsShapeWithBarsBesideIt) {
    struct Case {
        int width, height;
        GameViewport view;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},         // the game's own shape: no bars
        {1920, 1080, {656, 0, 608, 1080}},    // fullscreen on a wide display: bars left and right
        {540, 1200, {0, 120, 540, 960}},      // taller than the game: bars above and below
        {1, 1, {0, 0, 1, 1}},                 // never an empty picture
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFit::Letterbox(c.width, c.height, kPortrait), c.view) << c.width << "x" << c.height;
}

TEST(WindowFitTest, TheFrameReadsBackAsItWasWrittenAndNonsenseIsRefused) {
    const ScreenRect frame{-20, 48, 391, 696};
    EXPECT_EQ(WindowFit::ParseFrame(WindowFit::FormatFrame(frame)), frame);
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "0,0,0,100", "0,0,100,-5", "0,0,100000,100", "1,2,3,4x"})
        EXPECT_FALSE(WindowFit::ParseFrame(bad)) << bad;
}

}  // namespace
