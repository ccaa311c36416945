// Puzzles as a player sees them: the real binary opens three pictures (ones that stand out from
// the preview's pale background) in the designers' preview
// under Xvfb, scrambled, then turns each by real drags until it lines up. Scrambled, the shards lie
// apart with the background showing between them; solved, they close into one solid picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameShot.h"

namespace {

using Shot = gameshot::Image;

// Whether the pixel at x, y (y from the top) is within 12 of the background colour in each channel.
bool Background(const Shot& s, int x, int y, glm::ivec3 bg) { return gameshot::Distance(s.At(x, s.height - 1 - y), bg) < 12; }

// How broken up the picture is: the mean number of times a row of pixels crosses between the
// background and the picture, over the rows the picture touches (the status strip at the top left
// out). Shards scattered in depth cross many times; a lined-up picture crosses at its outline only.
double Crossings(const Shot& s) {
    const int top = s.height / 10;
    const glm::ivec3 bg = s.At(2, 1);   // near the bottom left corner
    long crossings = 0, rows = 0;
    for (int y = top; y < s.height; ++y) {
        int row = 0;
        bool inside = false;
        for (int x = 0; x < s.width; ++x) {
            const bool picture = !Background(s, x, y, bg);
            if (picture != inside) ++row;
            inside = picture;
        }
        if (row > 0) {
            crossings += row;
            ++rows;
        }
    }
    return rows ? static_cast<double>(crossings) / static_cast<double>(rows) : 0.0;
}

class PuzzlePreviewScreenshot : public ::testing::TestWithParam<const char*> {};

TEST_P(PuzzlePreviewScreenshot, ScrambledShardsLineUpIntoASolidPictureWhenSolved) {
    const std::string name = GetParam();
    const std::filesystem::path dir = std::filesystem::path(SHARDLANDS_SHOT_DIR) / ("puzzle_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto scrambled = dir / "scrambled.png", solved = dir / "solved.png";
    std::ofstream(dir / "script.txt") << "frames 2\nscreenshot " << scrambled.string() << "\nsolve\nwait 0.5\nscreenshot "
                                      << solved.string() << "\nquit\n";
    const std::string arguments = "--preview Model2D/" + name + " --size 540x960 --data-dir " + gameshot::Quoted(dir / "data") +
                                  " --script " + gameshot::Quoted(dir / "script.txt");
    ASSERT_EQ(gameshot::RunGame(arguments, dir / "log.txt"), 0) << "the preview did not run: see " << (dir / "log.txt").string();
    Shot a, b;
    ASSERT_TRUE(a.Load(scrambled)) << scrambled;
    ASSERT_TRUE(b.Load(solved)) << solved;
    ASSERT_EQ(a.width, 540);
    ASSERT_EQ(a.height, 960);
    const double before = Crossings(a), after = Crossings(b);
    EXPECT_LT(after, 4.5) << name << " should be one solid picture once solved (crossings per row " << after << ")";
    EXPECT_LT(after * 2.0, before) << name << ": solved " << after << " vs scrambled " << before;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PuzzlePreviewScreenshot, ::testing::Values("fox", "owl", "strawberry"));

}  // namespace
