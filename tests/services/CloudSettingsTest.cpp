#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "platform/games/IGameServices.h"
#include "src/services/CloudSettings.h"

namespace {
using Kind = platform::CloudAccount::Kind;

TEST(CloudSettingsTest, ServerAddressesMustBeHttpsUnlessTheyAreThisComputer) {
    const struct {
        const char* address;
        int problem;
    } cases[] = {{"https://dav.example.com/remote.php/dav/files/alice/", 0},
                 {"HTTPS://Dav.Example.com", 0},
                 {"http://127.0.0.1:8080/slots/", 0},
                 {"http://127.1.2.3/", 0},
                 {"http://localhost/dav/", 0},
                 {"http://[::1]:9000/", 0},
                 {"http://dav.example.com/", 2091},
                 {"http://127.0.0.1.example.com/", 2091},
                 {"http://127.evil.com/", 2091},
                 {"ftp://dav.example.com/", 2091},
                 {"dav.example.com", 2091},
                 {"", 2091},
                 {"https://alice:secret@dav.example.com/", 2092},
                 {"https://", 2091},   // no server named
                 {"http://127.000.0.1.example/", 2091},
                 {"https://dav.example.com/ saves", 2091},
                 {"https://dav.example.com/saves?x=1", 2098},
                 {"https://dav.example.com/saves#top", 2098}};
    for (const auto& c : cases) EXPECT_EQ(CloudSettings::CheckServerAddress(c.address), c.problem) << c.address;
}

TEST(CloudSettingsTest, AnAccountNeedsAFullFolderPathOrNoneOrAServerAndAUser) {
    auto folder = [](const char* path) {
        platform::CloudAccount a;
        a.folder = path;
        return a;
    };
    auto server = [](const char* url, const char* user) {
        platform::CloudAccount a;
        a.kind = Kind::WebDav;
        a.serverUrl = url;
        a.user = user;
        return a;
    };
    EXPECT_EQ(CloudSettings::Check(folder("/home/alice/Sync/Shardlands")), 0);
    EXPECT_EQ(CloudSettings::Check(folder("Sync/Shardlands")), 2093);
    EXPECT_EQ(CloudSettings::Check(folder("")), 0);   // the services' default folder
    EXPECT_EQ(CloudSettings::Check(server("https://dav.example.com/", "alice")), 0);
    EXPECT_EQ(CloudSettings::Check(server("https://dav.example.com/", "")), 2094);
    EXPECT_EQ(CloudSettings::Check(server("http://dav.example.com/", "alice")), 2091);
}

TEST(CloudSettingsTest, TheAccountIsKeptInThePreferencesAndUsedAtStart) {
    const auto dir = std::filesystem::temp_directory_path() / ("cloud-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::Paths::SetDataDir(dir);
    engine::Prefs::Reload();
    platform::FakeGameServices services;
    CloudSettings::ApplySaved(services);
    EXPECT_TRUE(services.calls.empty());   // nothing chosen: the services keep their own account

    platform::CloudAccount chosen;
    chosen.kind = Kind::WebDav;
    chosen.serverUrl = "https://dav.example.com/saves/";
    chosen.user = "alice";
    CloudSettings::Save(chosen);
    engine::Prefs::Reload();   // as a new run reads them
    const auto saved = CloudSettings::Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->kind, Kind::WebDav);
    EXPECT_EQ(saved->serverUrl, chosen.serverUrl);
    EXPECT_EQ(saved->user, "alice");
    CloudSettings::ApplySaved(services);
    EXPECT_EQ(services.calls, std::vector<std::string>{"UseAccount"});
    EXPECT_EQ(services.account().serverUrl, chosen.serverUrl);

    // A kept account that cannot be used (edited by hand) is not handed on.
    engine::Prefs::SetString("cloud_server", "http://dav.example.com/");
    platform::FakeGameServices other;
    CloudSettings::ApplySaved(other);
    EXPECT_TRUE(other.calls.empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
