// Puzzles as a player sees them: the real binary opens three pictures (ones that stand out from
// the preview's pale background) in the designers' preview
// under Xvfb, scrambled, then turns each by real drags until it lines up. Scrambled, the shards lie
// apart with the background showing between them; solved, they close into one solid picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb_image.h>

namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // top row first
    bool Background(int x, int y, const unsigned char* bg) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
        return std::abs(p[0] - bg[0]) < 12 && std::abs(p[1] - bg[1]) < 12 && std::abs(p[2] - bg[2]) < 12;
    }
};

bool Load(const std::filesystem::path& file, Shot& out) {
    int n = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &out.width, &out.height, &n, 3);
    if (!data) return false;
    out.rgb.assign(data, data + static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
    stbi_image_free(data);
    return true;
}

// How broken up the picture is: the mean number of times a row of pixels crosses between the
// background and the picture, over the rows the picture touches (the status strip at the top left
// out). Shards scattered in depth cross many times; a lined-up picture crosses at its outline only.
double Crossings(const Shot& s) {
    const int top = s.height / 10;
    const unsigned char* bg = &s.rgb[(static_cast<size_t>(s.height - 2) * static_cast<size_t>(s.width) + 2) * 3];
    long crossings = 0, rows = 0;
    for (int y = top; y < s.height; ++y) {
        int row = 0;
        bool inside = false;
        for (int x = 0; x < s.width; ++x) {
            const bool picture = !s.Background(x, y, bg);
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
    const std::string cmd = std::string(SHARDLANDS_XVFB_RUN) + " -a -s \"-screen 0 1080x1920x24\" \"" + SHARDLANDS_GAME_BINARY +
                            "\" --preview Model2D/" + name + " --size 540x960 --data-dir \"" + (dir / "data").string() +
                            "\" --script \"" + (dir / "script.txt").string() + "\" > \"" + (dir / "log.txt").string() + "\" 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the preview did not run: see " << (dir / "log.txt").string();
    Shot a, b;
    ASSERT_TRUE(Load(scrambled, a)) << scrambled;
    ASSERT_TRUE(Load(solved, b)) << solved;
    ASSERT_EQ(a.width, 540);
    ASSERT_EQ(a.height, 960);
    const double before = Crossings(a), after = Crossings(b);
    EXPECT_LT(after, 4.5) << name << " should be one solid picture once solved (crossings per row " << after << ")";
    EXPECT_LT(after * 2.0, before) << name << ": solved " << after << " vs scrambled " << before;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PuzzlePreviewScreenshot, ::testing::Values("fox", "owl", "strawberry"));

}  // namespace
