// The share view as a player meets it: the real binary under Xvfb opens the land zoom from the
// lobby and takes a screenshot from there. The picture it writes must be the screen's size and
// carry the game's logo, while the frames drawn around it never show the logo; closing the view
// leaves the lobby in front.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameShot.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 540, kHeight = 960;

using Picture = gameshot::Image;

// Near-white pixels in a box given from the bottom-left, like screen points.
int WhitePixels(const Picture& p, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::ivec3 c = p.At(x, y);
            if (c.r > 215 && c.g > 215 && c.b > 215) ++count;
        }
    return count;
}

class ShareScreenshot : public ::testing::Test {
protected:
    static inline fs::path dir;
    static inline int exitCode = -1;

    static void SetUpTestSuite() {
        dir = fs::path(SHARDLANDS_SHOT_DIR) / "share";
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
        // A new player skips the tutorial, takes the first visit's gift, opens the zoom and
        // takes a screenshot; "frames 3" is the frame right after the one captured.
        std::ofstream(dir / "script.txt") << "wait 1\ntapxy 270 480\nwait 1\ntapxy 270 480\nwait 7.5\n"
                                             "tap /UIRoot/UIGame/TutorialGame/SkipButton\nwait 3\nback\nwait 2\nback\nwait 2\n"
                                             "tap /UIRoot/UILobby/Main/TopBar/ZoomButton\nwait 2.5\n"
                                             "tap /UIRoot/UILobbyZoom/ScreenShotButton\nframes 3\n"
                                             "screenshot " << (dir / "next.png").string() << "\nwait 2.5\n"
                                             "screenshot " << (dir / "view.png").string() << "\n"
                                             "tap /UIRoot/UIShareScreenShot/CloseButton\nwait 2\n"
                                             "state " << (dir / "state.json").string() << "\nquit\n";
        exitCode = gameshot::RunGame("--lang En --size 540x960 --data-dir " + gameshot::Quoted(dir / "data") + " --script " +
                                         gameshot::Quoted(dir / "script.txt"),
                                     dir / "game.log", "1080x1920", "HOME=" + gameshot::Quoted(dir / "home"));
    }
};

TEST_F(ShareScreenshot, TheSharedPictureIsTheScreenWithTheLogoAndTheNextFrameHasNone) {
    ASSERT_EQ(exitCode, 0) << "the game did not run: see " << (dir / "game.log");
    Picture shared, next;
    ASSERT_TRUE(shared.Load(dir / "data" / "cache" / "share_image.png"));
    ASSERT_TRUE(next.Load(dir / "next.png"));
    EXPECT_EQ(shared.width, kWidth);
    EXPECT_EQ(shared.height, kHeight);
    // The logo sits at the bottom centre (50 to 194 reference pixels up); its letters are white.
    const int logoShared = WhitePixels(shared, 135, 30, 405, 90);
    const int logoNext = WhitePixels(next, 135, 30, 405, 90);
    EXPECT_GT(logoShared, 150) << "no logo in the shared picture";
    EXPECT_LT(logoNext, 20) << "the logo is still drawn after the capture";
}

TEST_F(ShareScreenshot, TheViewShowsThePictureAndClosingLeavesTheLobbyInFront) {
    ASSERT_EQ(exitCode, 0) << "the game did not run: see " << (dir / "game.log");
    Picture view;
    ASSERT_TRUE(view.Load(dir / "view.png"));
    // The white frame around the picture, left of it at mid-height.
    const int frame = WhitePixels(view, 74, 470, 80, 490);
    EXPECT_GT(frame, 60) << "no picture frame in the share view";
    std::ifstream in(dir / "state.json");
    const auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["views"]["open"], nlohmann::json::array({"UILobby"}));
    EXPECT_EQ(state["errors"], nlohmann::json::array());
}

}  // namespace
