// Each kind of stage as a player sees it: the real binary in a 540 x 960 window under Xvfb plays
// the first stage of the kind from the lobby (two shots a second apart while nobody touches the
// screen), then solves it by real drags and shoots the lined-up picture. A silhouette shows dark
// shapes on a bright backdrop and gets its colours back; a drifting picture moves on its own; and
// every kind's shards close into one picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameShot.h"

namespace {

namespace fs = std::filesystem;
using Shot = gameshot::Image;

// The picture's part of the window: the middle, clear of the top bar and the bottom buttons.
struct Region {
    int x0, y0, x1, y1;
};
Region Middle(const Shot& s) { return {s.width / 8, s.height * 3 / 10, s.width * 7 / 8, s.height * 7 / 10}; }

// The pixels of the picture's part for which `keep` holds.
template <class F>
int CountIn(const Shot& s, F&& keep) {
    const Region r = Middle(s);
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += keep(s.At(x, y)) ? 1 : 0;
    return n;
}

// Dark ink: every channel low.
int DarkPixels(const Shot& s) {
    return CountIn(s, [](glm::ivec3 c) { return c.x < 70 && c.y < 70 && c.z < 90; });
}

// Colourful: channels far apart.
int VividPixels(const Shot& s) {
    return CountIn(s, [](glm::ivec3 c) { return std::max(c.x, std::max(c.y, c.z)) - std::min(c.x, std::min(c.y, c.z)) > 90; });
}

// Sharp steps between neighbours in a row: scattered shards make many, a whole picture fewer.
int Edges(const Shot& s) {
    const Region r = Middle(s);
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0 + 1; x < r.x1; ++x) n += gameshot::Distance(s.At(x, y), s.At(x - 1, y)) > 60;
    return n;
}

int Changed(const Shot& a, const Shot& b) {
    const Region r = Middle(a);
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += gameshot::Distance(a.At(x, y), b.At(x, y)) > 40;
    return n;
}

// A player who has solved every stage before `stage` and stands in its land.
std::string Player(int land, int stage) {
    std::string stages, lands;
    for (int i = 1; i < stage; ++i)
        stages += (i > 1 ? "," : "") + ("\"" + std::to_string(i) + "\":{\"id\":" + std::to_string(i) + ",\"pc\":30,\"pt\":8,\"st\":3}");
    for (int l = 1; l <= land; ++l) lands += (l > 1 ? "," : "") + ("\"" + std::to_string(l) + "\":{\"id\":" + std::to_string(l) + "}");
    return "player {\"userInfo\":{\"coin\":2000},\"tutorial\":{\"state\":\"End\"},\"attendanceEvent\":{\"receiveTime\":\"now-2h\"},"
           "\"playStage\":{\"curLandId\":" + std::to_string(land) + ",\"openLands\":{" + lands + "},\"stages\":{" + stages + "}},"
           "\"history\":{\"isShowReview\":true}}\n";
}

struct KindCase {
    const char* name;
    int land;
    int stage;
};

class StageKindScreenshot : public ::testing::TestWithParam<KindCase> {
protected:
    Shot play, later, solved;
    void Run() {
        const KindCase& c = GetParam();
        const fs::path dir = fs::path(SHARDLANDS_SHOT_DIR) / (std::string("kind_") + c.name);
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        std::ofstream(dir / "script.txt") << Player(c.land, c.stage)
                                          << "wait 1\ntapxy 270 480\nwait 1\ntapxy 270 480\nwait 9\ntap Stage/" << c.stage
                                          << "\nwait 4\nscreenshot " << (dir / "play.png").string() << "\nwait 1\nscreenshot "
                                          << (dir / "later.png").string() << "\nsolve-stage\nwait 1.2\nscreenshot "
                                          << (dir / "solved.png").string() << "\nquit\n";
        ASSERT_EQ(gameshot::RunGame("--lang En --size 540x960 --data-dir " + gameshot::Quoted(dir / "data") + " --script " +
                                        gameshot::Quoted(dir / "script.txt"),
                                    dir / "game.log"),
                  0)
            << "see " << (dir / "game.log");
        ASSERT_TRUE(play.Load(dir / "play.png"));
        ASSERT_TRUE(later.Load(dir / "later.png"));
        ASSERT_TRUE(solved.Load(dir / "solved.png"));
        std::printf("%s: dark %d / %d, vivid %d / %d, edges %d / %d, changed in a second %d\n", c.name, DarkPixels(play),
                    DarkPixels(solved), VividPixels(play), VividPixels(solved), Edges(play), Edges(solved), Changed(play, later));
    }
};

TEST_P(StageKindScreenshot, TheKindShowsAndItsShardsCloseIntoOnePicture) {
    Run();
    if (HasFatalFailure()) return;
    const std::string name = GetParam().name;
    const int area = (play.width * 3 / 4) * (play.height * 2 / 5);
    EXPECT_LT(Edges(solved), Edges(play)) << "the lined-up picture is whole";
    if (name == "silhouette") {
        // Dark shapes over a bright backdrop in play; the colours are back once it is solved.
        EXPECT_GT(DarkPixels(play), area / 20);
        EXPECT_LT(VividPixels(play), DarkPixels(play) / 4);
        EXPECT_LT(DarkPixels(solved), DarkPixels(play) / 3);
        EXPECT_GT(VividPixels(solved), VividPixels(play) * 2);
        const glm::ivec3 corner = play.At(8, play.height / 4);
        EXPECT_GT(corner.x, 200) << "the backdrop is lit";
    } else if (name == "drift") {
        // Nobody touches the screen between the two shots, and the shards have moved.
        EXPECT_GT(Changed(play, later), area / 50);
    } else {
        // Two halves turned their own ways hold still while nobody touches them.
        EXPECT_LT(Changed(play, later), area / 500);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StageKindScreenshot,
                         ::testing::Values(KindCase{"silhouette", 4, 42}, KindCase{"two_at_once", 5, 62}, KindCase{"drift", 6, 82}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
