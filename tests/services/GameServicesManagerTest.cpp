#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/support/EngineFixture.h"
#include "engine/time/DeviceClock.h"
#include "platform/Platform.h"
#include "platform/games/IGameServices.h"
#include "src/services/GameServicesManager.h"

namespace {
using Status = platform::GameServicesStatus;

// The fake, but every screen and report is remembered whether signed in or not, so the manager's
// own check is what the tests see.
struct RecordingServices : platform::FakeGameServices {
    std::vector<std::string> asked;
    void ShowAchievements() override { asked.push_back("achievements"); }
    void ShowLeaderboards() override { asked.push_back("leaderboards"); }
    void ReportAchievement(const std::string& id, double progress) override {
        asked.push_back("achievement " + id + " " + std::to_string(static_cast<int>(progress)));
    }
    void ReportScore(const std::string& id, std::int64_t score) override { asked.push_back("score " + id + " " + std::to_string(score)); }
};

class GameServicesManagerTest : public EngineFixture {
protected:
    RecordingServices* services = nullptr;
    GameServicesManager* games = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        auto fake = std::make_unique<RecordingServices>();
        services = fake.get();
        platform::Platform::SetGameServices(std::move(fake));
        games = GameServicesManager::Instance();
    }
    void TearDown() override {
        engine::DeviceClock::Reset();
        GameServicesManager::ForceDestroy();
        platform::Platform::UseFakes();
        EngineFixture::TearDown();
    }
    void SignIn() {
        games->Login(nullptr);
        Frames(1);
        ASSERT_TRUE(games->IsAuth());
    }
    const platform::FakeGameServices::Slot* Slot() const { return services->FindSlot(GameServicesManager::GetSaveFileName()); }
};

TEST_F(GameServicesManagerTest, TheSlotIsNamedAfterThePackage) {
    EXPECT_EQ(GameServicesManager::GetSaveFileName(), "com.velomar.shardlands.userdata");
}

TEST_F(GameServicesManagerTest, ASignInTellsItsCallbackThenTheOneShotListenerOnTheNextFrame) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        services->signInSucceeds = succeeds;
        std::vector<std::string> order;
        games->OnLogin = [&](bool ok) { order.push_back(std::string("listener ") + (ok ? "ok" : "refused")); };
        games->Login([&](bool ok) { order.push_back(std::string("callback ") + (ok ? "ok" : "refused")); });
        EXPECT_TRUE(order.empty());   // never from inside the call: the next frame's poll delivers it
        Frames(1);
        const std::string result = succeeds ? "ok" : "refused";
        EXPECT_EQ(order, (std::vector<std::string>{"callback " + result, "listener " + result}));
        EXPECT_FALSE(games->OnLogin);
        EXPECT_EQ(games->IsAuth(), succeeds);
        // The listener heard its one sign-in; the next one reaches only its own callback.
        games->Login([&](bool) { order.push_back("second"); });
        Frames(1);
        EXPECT_EQ(order.back(), "second");
        EXPECT_EQ(order.size(), 3u);
    }
}

TEST_F(GameServicesManagerTest, TheNameAndPictureAreEmptyUntilSignedIn) {
    services->userName = "Rowan";
    EXPECT_EQ(games->GetUserName(), "");
    EXPECT_EQ(games->GetUserImageUrl(), "");
    SignIn();
    EXPECT_EQ(games->GetUserName(), "Rowan");
}

TEST_F(GameServicesManagerTest, ScreensAndReportsDoNothingUntilSignedIn) {
    auto askAll = [&] {
        games->ShowAchievement();
        games->ShowLeaderboard();
        games->ReportProgress("first_land");
        games->ReportScore("stars", 42);
    };
    askAll();
    EXPECT_TRUE(services->asked.empty());
    SignIn();
    askAll();
    EXPECT_EQ(services->asked, (std::vector<std::string>{"achievements", "leaderboards", "achievement first_land 100", "score stars 42"}));
}

TEST_F(GameServicesManagerTest, AnUploadCarriesItsLocalTimeAndThePlayedTime) {
    SignIn();
    engine::DeviceClock::Reset();
    engine::DeviceClock::Pin(*engine::DateTime::FromParts(2021, 3, 3, 9, 5, 0, 0, engine::DateTime::Kind::Local));
    std::vector<Status> results;
    games->SaveGame("SAVE-TEXT", engine::TimeSpan::FromHours(30.5), [&](Status s) { results.push_back(s); });
    EXPECT_TRUE(results.empty());
    Frames(1);
    EXPECT_EQ(results, std::vector<Status>{Status::Success});
    ASSERT_TRUE(Slot());
    EXPECT_EQ(Slot()->data, "SAVE-TEXT");
    EXPECT_EQ(Slot()->meta.description, "2021-03-03 09:05:00");
    EXPECT_EQ(Slot()->meta.playedTimeMs, 30'500LL * 3600);
}

TEST_F(GameServicesManagerTest, DescriptionsUseTheTwentyFourHourClockWithZeroPaddedFields) {
    const struct {
        int y, mo, d, h, mi, s;
        const char* text;
    } cases[] = {{2021, 3, 3, 9, 5, 0, "2021-03-03 09:05:00"},
                 {2021, 12, 31, 23, 59, 59, "2021-12-31 23:59:59"},
                 {999, 1, 1, 0, 0, 7, "0999-01-01 00:00:07"},
                 {2024, 2, 29, 13, 0, 0, "2024-02-29 13:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(GameServicesManager::Description(*engine::DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, 0, engine::DateTime::Kind::Local)),
                  c.text);
}

TEST_F(GameServicesManagerTest, UploadsAndDownloadsReportTheServicesFailures) {
    // Not signed in: the manager does not sign in by itself.
    Status saved = Status::Success;
    games->SaveGame("X", engine::TimeSpan(0), [&](Status s) { saved = s; });
    Frames(1);
    EXPECT_EQ(saved, Status::NotSignedIn);
    EXPECT_EQ(Slot(), nullptr);

    SignIn();
    services->openFails = Status::NetworkError;
    games->SaveGame("X", engine::TimeSpan(0), [&](Status s) { saved = s; });
    Frames(1);
    EXPECT_EQ(saved, Status::NetworkError);
    EXPECT_EQ(Slot(), nullptr);
}

TEST_F(GameServicesManagerTest, ADownloadGivesTheTextOrEmptyWhenTheSlotCannotBeOpenedOrRead) {
    SignIn();
    services->PutSlot(GameServicesManager::GetSaveFileName(), {"CLOUD-TEXT", {"2021-03-03 09:05:00", 1000}});
    const struct {
        const char* name;
        bool readFails;
        std::optional<Status> openFails;
        Status status;
        const char* data;
        const char* description;
    } cases[] = {{"read", false, std::nullopt, Status::Success, "CLOUD-TEXT", "2021-03-03 09:05:00"},
                 {"read fails after opening", true, std::nullopt, Status::Success, "", "2021-03-03 09:05:00"},
                 {"opening fails", false, Status::NetworkError, Status::NetworkError, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services->readFails = c.readFails;
        services->openFails = c.openFails;
        int calls = 0;
        Status status = Status::Failed;
        std::string data = "unset", description = "unset";
        games->LoadGame([&](Status s, const platform::SavedGameMetadata& meta, const std::string& d) {
            ++calls, status = s, data = d, description = meta.description;
        });
        EXPECT_EQ(calls, 0);
        Frames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(description, c.description);
    }
}

}  // namespace
