/*
 * Checks which app ids and addresses the launcher accepts, then looks up desktop entries in
 * folders made for the test. The fixture points XDG_DATA_HOME and XDG_DATA_DIRS at a temporary
 * user folder and system folder, so entries installed on the machine do not affect the results. A
 * test writes entry files with Entry and asks a DesktopAppLauncher about their ids.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/apps/IAppLauncher.h"

namespace {

TEST(AppLauncher, AppIdsAreDesktopEntryNamesAndNothingElse) {
    for (const char* good : {"com.velomar.shardlands", "org.gnome.Maps", "a", "app_1-2"}) EXPECT_TRUE(platform::IsValidAppId(good)) << good;
    // The last id has only allowed letters, so its 256 characters alone get it refused.
    for (const std::string& bad : std::vector<std::string>{"", ".hidden", "-rf", "../x", "a/b", "a b", "a;b", "$(x)", "a\nb", std::string(256, 'a')})
        EXPECT_FALSE(platform::IsValidAppId(bad)) << bad;
}

TEST(AppLauncher, OnlyWebAddressesOpenInTheBrowser) {
    for (const char* good : {"https://velomar.github.io/shardlands/Privacy", "http://127.0.0.1:8080/x?id=a&b=c"})
        EXPECT_TRUE(platform::IsOpenableUrl(good)) << good;
    for (const char* bad : {"file:///etc/passwd", "market://details?id=a", "-https://x", "https://a b", "https://a\nb", "javascript:alert(1)", ""})
        EXPECT_FALSE(platform::IsOpenableUrl(bad)) << bad;
}

class DesktopEntries : public ::testing::Test {
protected:
    std::filesystem::path home, system;
    std::string oldHome, oldDirs;
    void SetUp() override {
        const auto root = std::filesystem::temp_directory_path() / ("launcher-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        home = root / "home", system = root / "system";
        std::filesystem::create_directories(home / "applications");
        std::filesystem::create_directories(system / "applications");
        if (const char* v = std::getenv("XDG_DATA_HOME")) oldHome = v;
        if (const char* v = std::getenv("XDG_DATA_DIRS")) oldDirs = v;
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_DIRS", ("relative/ignored:" + system.string()).c_str(), 1);
    }
    void TearDown() override {
        oldHome.empty() ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", oldHome.c_str(), 1);
        oldDirs.empty() ? ::unsetenv("XDG_DATA_DIRS") : ::setenv("XDG_DATA_DIRS", oldDirs.c_str(), 1);
        std::filesystem::remove_all(home.parent_path());
    }
    static void Entry(const std::filesystem::path& folder, const std::string& id, const std::string& extra = "") {
        std::ofstream(folder / "applications" / (id + ".desktop")) << "[Desktop Entry]\nType=Application\nName=" << id << "\nExec=true\n" << extra;
    }
};

TEST_F(DesktopEntries, AnAppIsInstalledWhenItsEntryIsInAnApplicationFolder) {
    Entry(system, "com.velomar.other");
    Entry(home, "com.velomar.mine");
    // The same id sits in both folders. The user's entry, with Hidden=true, outranks the system
    // one, so the app counts as not installed.
    Entry(system, "com.velomar.removed");
    Entry(home, "com.velomar.removed", "Hidden=true\n");
    platform::DesktopAppLauncher launcher;
    // The user's folder comes first, and the relative path in XDG_DATA_DIRS is dropped.
    EXPECT_EQ(platform::DesktopAppLauncher::ApplicationFolders(),
              (std::vector<std::string>{(home / "applications").string(), (system / "applications").string()}));
    EXPECT_TRUE(launcher.IsInstalled("com.velomar.other"));
    EXPECT_TRUE(launcher.IsInstalled("com.velomar.mine"));
    EXPECT_FALSE(launcher.IsInstalled("com.velomar.removed")) << "hidden for this user";
    EXPECT_FALSE(launcher.IsInstalled("com.velomar.nowhere"));
    // Appended to the system applications folder, this id would lead back to the entry that exists
    // there, so it has to be refused as an id.
    EXPECT_FALSE(launcher.IsInstalled("../applications/com.velomar.other")) << "an id is never a path";
    EXPECT_FALSE(launcher.Launch("com.velomar.nowhere"));
}

}  // namespace
