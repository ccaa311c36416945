#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Paths.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class PathsMoveTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("shardlands-paths-" + std::to_string(::getpid()));
    fs::path data = root / "share" / "Velomar" / "Shardlands";
    fs::path config = root / "config" / "shardlands";
    fs::path cache = root / "cache" / "shardlands";
    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }
};

// An earlier version kept everything in the data folder: its preferences and caches move to the
// desktop's folders once, the saves stay, and nothing is lost or overwritten.
TEST_F(PathsMoveTest, AnEarlierPlayersFilesMoveOnceAndNothingIsLost) {
    Write(data / "prefs.json", R"({"window.frame":"10,50,300,533"})");
    Write(data / "persistent" / "save.dat", "the player's save");
    Write(data / "cache" / "share.png", "picture");
    Write(data / "cache" / "icons" / "app.png", "icon");

    EXPECT_EQ(engine::Paths::MoveToDesktopFolders(data, config, cache), 3);
    EXPECT_EQ(Read(config / "prefs.json"), R"({"window.frame":"10,50,300,533"})");
    EXPECT_EQ(Read(cache / "cache" / "share.png"), "picture");
    EXPECT_EQ(Read(cache / "cache" / "icons" / "app.png"), "icon");
    EXPECT_EQ(Read(data / "persistent" / "save.dat"), "the player's save") << "saves stay where they are";
    EXPECT_FALSE(fs::exists(data / "prefs.json"));
    EXPECT_FALSE(fs::exists(data / "cache")) << "the emptied old cache folder is gone";

    // A second start finds nothing left to move and changes nothing.
    EXPECT_EQ(engine::Paths::MoveToDesktopFolders(data, config, cache), 0);
    EXPECT_EQ(Read(config / "prefs.json"), R"({"window.frame":"10,50,300,533"})");
}

TEST_F(PathsMoveTest, AFileAlreadyAtItsNewPlaceIsKeptAndTheOldOneStays) {
    Write(data / "prefs.json", "old");
    Write(config / "prefs.json", "new");
    EXPECT_EQ(engine::Paths::MoveToDesktopFolders(data, config, cache), 0);
    EXPECT_EQ(Read(config / "prefs.json"), "new");
    EXPECT_EQ(Read(data / "prefs.json"), "old") << "not deleted: nothing is lost";
}

TEST_F(PathsMoveTest, OneFolderForEverythingMovesNothing) {
    Write(data / "prefs.json", "kept");
    Write(data / "cache" / "share.png", "picture");
    EXPECT_EQ(engine::Paths::MoveToDesktopFolders(data, data, data), 0);
    EXPECT_EQ(Read(data / "prefs.json"), "kept");
    EXPECT_EQ(Read(data / "cache" / "share.png"), "picture");
}

}  // namespace
