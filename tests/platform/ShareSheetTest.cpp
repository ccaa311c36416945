#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/share/IShareSheet.h"

namespace fs = std::filesystem;
using platform::DesktopShareSheet;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A home of its own: a user-dirs file naming the pictures folder, and a picture to share.
class DesktopShareTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("share-sheet-" + std::to_string(::getpid()));
    fs::path pictures = root / "home" / "Bilder";
    fs::path picture = root / "share_image.png";

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "config");
        std::ofstream(root / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
        std::ofstream(picture, std::ios::binary) << "\x89PNG pretend picture";
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root);
    }
};

TEST_F(DesktopShareTest, ThePicturesFolderComesFromTheUserDirsFile) {
    EXPECT_EQ(DesktopShareSheet::PicturesFolder(), pictures);
    fs::remove(root / "config" / "user-dirs.dirs");
    EXPECT_EQ(DesktopShareSheet::PicturesFolder(), root / "home" / "Pictures");
}

TEST_F(DesktopShareTest, SharingCopiesIntoTheGamesFolderAndNeverOverwrites) {
    DesktopShareSheet sheet;
    sheet.opener = "true";   // opens nothing in tests
    const auto first = sheet.ShareFile(picture);
    const auto second = sheet.ShareFile(picture);
    ASSERT_TRUE(first.ok) << first.error;
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(first.placedAt.parent_path(), pictures / "Shardlands");
    EXPECT_NE(first.placedAt, second.placedAt);
    EXPECT_EQ(Read(first.placedAt), Read(picture));
    EXPECT_EQ(Read(second.placedAt), Read(picture));
}

TEST_F(DesktopShareTest, NamesTakenAlreadyGetANumber) {
    fs::create_directories(pictures);
    std::ofstream(pictures / "Shardlands 2026-12-24 20-00-00.png") << "a";
    std::ofstream(pictures / "Shardlands 2026-12-24 20-00-00 (2).png") << "b";
    EXPECT_EQ(DesktopShareSheet::FreeName(pictures, "2026-12-24 20-00-00"), pictures / "Shardlands 2026-12-24 20-00-00 (3).png");
    EXPECT_EQ(DesktopShareSheet::FreeName(pictures, "2026-12-24 20-00-01"), pictures / "Shardlands 2026-12-24 20-00-01.png");
}

TEST_F(DesktopShareTest, AMissingPictureOrAnUnwritableFolderFailsWithAReason) {
    DesktopShareSheet sheet;
    sheet.opener = "true";
    fs::create_directories(pictures.parent_path());
    std::ofstream(pictures) << "a file where the folder should be";
    const auto blocked = sheet.ShareFile(picture);
    EXPECT_FALSE(blocked.ok);
    EXPECT_NE(blocked.error.find("could not"), std::string::npos) << blocked.error;
    fs::remove(pictures);
    const auto missing = sheet.ShareFile(root / "nothing.png");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
}

}  // namespace
