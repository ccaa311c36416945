// The meadow's tree as a player sees it rise: the real binary in a 540 x 960 window under Xvfb
// plays the first decoration stage of Clover Meadow and takes a screenshot in the presentation
// before the tree rises and one after. The pixels of the tree's own colours (the vertex colours
// of its picture, which nothing else of the meadow wears) must grow by most of what the tree
// covers on the screen: nothing stands in front of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/res/Resources.h"
#include "src/lobby/PictureMesh.h"
#include "support/GameShot.h"

namespace {

namespace fs = std::filesystem;

// The colours of the tree's picture, as bytes.
std::set<std::tuple<int, int, int>> TreeColours() {
    engine::Engine engine;
    engine::Log::SetQuiet(true);
    engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    std::set<std::tuple<int, int, int>> colours;
    if (auto mesh = PictureMesh::Build("Model2D/tree", 3.4f, true))
        for (const glm::vec4& c : mesh->colors())
            colours.emplace(static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f), static_cast<int>(c.b * 255.0f + 0.5f));
    engine::Resources::Main().Reset();
    engine::Log::SetQuiet(false);
    return colours;
}

int CountOf(const gameshot::Image& image, const std::set<std::tuple<int, int, int>>& colours) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const glm::ivec3 p = image.At(x, y);
            for (const auto& [r, g, b] : colours)
                if (gameshot::Distance(p, {r, g, b}) <= 3) {
                    ++n;
                    break;
                }
        }
    return n;
}

TEST(DecoPresentationScreenshot, TheMeadowTreeRisesInFullView) {
    const auto colours = TreeColours();
    ASSERT_FALSE(colours.empty()) << "the tree's picture has colours";
    const fs::path dir = fs::path(SHARDLANDS_SHOT_DIR) / "deco_presentation";
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // Stages 1 to 3 solved; stage 4, the tree, played and solved; back in the lobby the
    // presentation zooms in (1.5 s), frames the tree (1 s), waits 1 s, and the tree pops up
    // 1.2 s later over 1.1 s.
    std::ofstream(dir / "script.txt")
        << "player {\"userInfo\":{\"coin\":0},\"tutorial\":{\"state\":\"End\"},\"attendanceEvent\":{\"receiveTime\":\"now-2h\"},"
           "\"playStage\":{\"curLandId\":1,\"openLands\":{\"1\":{\"id\":1}},\"stages\":{\"1\":{\"id\":1,\"pc\":30,\"pt\":8,\"st\":3},"
           "\"2\":{\"id\":2,\"pc\":30,\"pt\":8,\"st\":3},\"3\":{\"id\":3,\"pc\":30,\"pt\":8,\"st\":3}}}}\n"
           "wait 1\ntapxy 270 480\nwait 1\ntapxy 270 480\nwait 9\ndrag 270 250 270 450 0.4\nwait 1.5\ntap Stage/4\nwait 4\n"
           "solve-stage\nwait 6\ntap /UIRoot/UIGame/ResultRoot/ResultAdQuitButton\nwait 3.2\n"
           "screenshot " << (dir / "before.png").string() << "\nwait 4\n"
           "screenshot " << (dir / "after.png").string() << "\nstate " << (dir / "state.json").string() << "\nquit\n";
    ASSERT_EQ(gameshot::RunGame("--lang En --size 540x960 --data-dir " + gameshot::Quoted(dir / "data") + " --script " +
                                    gameshot::Quoted(dir / "script.txt"),
                                dir / "game.log"),
              0)
        << "see " << (dir / "game.log");
    gameshot::Image before, after;
    ASSERT_TRUE(before.Load(dir / "before.png"));
    ASSERT_TRUE(after.Load(dir / "after.png"));
    const int grown = CountOf(after, colours) - CountOf(before, colours);
    std::printf("tree colours: %d before, %d after\n", CountOf(before, colours), CountOf(after, colours));
    std::ifstream log(dir / "data" / "shardlands.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("presentation shot of tree"), std::string::npos) << "the presentation framed the tree";
    // The tree covers about 10,700 pixels of the window in its shot; hidden by half, about 5,400.
    EXPECT_GT(grown, 7000) << "pixels of the tree's colours: " << CountOf(before, colours) << " before it rose, "
                           << CountOf(after, colours) << " after";
}

}  // namespace
