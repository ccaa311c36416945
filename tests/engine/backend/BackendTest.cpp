// The platform backend's services that need no window, on this desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/backend/Backend.h"

namespace {

TEST(BackendTest, ThePreferenceFolderIsMadeInsideTheUsersDataFolder) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto home = std::filesystem::temp_directory_path() / ("backend-prefs-" + std::to_string(::getpid()));
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer hold the old value once setenv has
    // changed the variable.
    const std::string saved = before ? before : "";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    const auto path = engine::Backend::Get().PreferencePath("Velomar", "Shardlands");
    // The environment is put back before any check, so a failing ASSERT can't leave later tests
    // with the temporary folder.
    if (before) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(path.has_value());
    // The empty last part gives the expected path a trailing separator. lexically_normal keeps it,
    // so the returned path must end in one too.
    EXPECT_EQ(std::filesystem::path(*path).lexically_normal(), (home / "Velomar" / "Shardlands" / "").lexically_normal());
    EXPECT_TRUE(std::filesystem::is_directory(*path));
    std::filesystem::remove_all(home);
}

TEST(BackendTest, TheLocaleComesFromTheEnvironment) {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::string saved[4];
    // Tells a variable that was set but empty from one that was not set, so each goes back to
    // exactly what it was.
    bool had[4] = {};
    for (int i = 0; i < 4; ++i)
        if (const char* v = std::getenv(vars[i])) had[i] = true, saved[i] = v;
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANGUAGE");
    ::setenv("LANG", "ko_KR.UTF-8", 1);
    // The other three variables can override LANG, so they are cleared first and LANG alone
    // decides the answer.
    const auto locales = engine::Backend::Get().PreferredLocales();
    for (int i = 0; i < 4; ++i) {
        if (had[i]) ::setenv(vars[i], saved[i].c_str(), 1);
        else ::unsetenv(vars[i]);
    }
    ASSERT_FALSE(locales.empty());
    EXPECT_EQ(locales.front().language, "ko");
    EXPECT_EQ(locales.front().country, "KR");
}

TEST(BackendTest, ThisBuildRunsOnLinux) { EXPECT_EQ(engine::Backend::Get().platformName(), "Linux"); }

}  // namespace
