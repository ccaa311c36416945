/*
 * Checks how the content folders are picked from the folder the program runs in, and that this
 * folder can be found at all. The fixture lays out real folders and a symlink on disk, so that
 * different spellings of one folder can be compared. A table of cases then expects either the
 * development roots or the single installed one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/res/Resources.h"

namespace fs = std::filesystem;

namespace {

// A machine with a build folder and an installed prefix side by side, as a developer's has.
class ContentRootsTest : public ::testing::Test {
protected:
    fs::path top;
    void SetUp() override {
        top = fs::temp_directory_path() / ("shardlands-content-roots-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left; create_symlink throws if
        // the link already exists.
        fs::remove_all(top);
        fs::create_directories(top / "build/bin");
        fs::create_directories(top / "prefix/bin");
        fs::create_directories(top / "prefix/share/shardlands/resources");
        fs::create_symlink(top / "build", top / "build-link");
    }
    void TearDown() override { fs::remove_all(top); }
};

TEST_F(ContentRootsTest, BuildFolderReadsDevelopmentRootsAndAnyOtherFolderOnlyItsPrefix) {
    // Handed to the chooser and expected back unchanged and in this order.
    const std::vector<fs::path> dev = {"/dev-tree/resources", "/source/content/resources"};
    struct Case {
        const char* name;
        fs::path programDir;
        fs::path buildBinDir;
        bool installed;
        std::vector<fs::path> roots;
    };
    // Paths compare by their text, so the result must be normalised: prefix/bin joined with
    // ../share/shardlands/resources has to come back without the "bin/..".
    const fs::path installedRoots = top / "prefix/share/shardlands/resources";
    const Case cases[] = {
        {"the build folder itself", top / "build/bin", top / "build/bin", false, dev},
        {"the build folder spelt otherwise", top / "build/bin/../bin", top / "build/bin", false, dev},
        {"the build folder through a symlink", top / "build-link/bin", top / "build/bin", false, dev},
        {"an installed prefix beside the build", top / "prefix/bin", top / "build/bin", true, {installedRoots}},
        {"a player's machine without the build folder", top / "prefix/bin", top / "gone/bin", true, {installedRoots}},
        {"no program folder known", fs::path(), top / "build/bin", false, dev},
    };
    for (const auto& c : cases) {
        const engine::ContentRoots got = engine::ChooseContentRoots(c.programDir, c.buildBinDir, "../share/shardlands/resources", dev);
        EXPECT_EQ(got.installed, c.installed) << c.name;
        EXPECT_EQ(got.roots, c.roots) << c.name;
    }
}

TEST(ExecutableDirTest, IsTheFolderOfThisTestProgram) {
    // /proc/self/exe names this very program, whatever argv0 says.
    const fs::path dir = engine::Paths::ExecutableDir("not-the-program");
    ASSERT_FALSE(dir.empty());
    // Ties the test to the binary's file name: renaming the engine_tests program means changing it
    // here too.
    EXPECT_TRUE(fs::is_regular_file(dir / "engine_tests"));
}

}  // namespace
