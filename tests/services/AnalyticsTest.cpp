/*
 * Checks the small service helpers for analytics, local notifications and vibration by calling
 * them and reading what the platform fakes recorded, then exercises the desktop analytics and
 * notification classes directly. Every test gets an emptied data folder, reloaded preferences and
 * new fakes, so once-only flags and player settings do not carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/res/Resources.h"
#include "platform/Platform.h"
#include "platform/analytics/IAnalytics.h"
#include "platform/haptics/IVibration.h"
#include "platform/notify/INotifications.h"
#include "src/services/UtilAnalytics.h"
#include "src/services/UtilHaptic.h"
#include "src/services/UtilPush.h"
#include "src/user/Config.h"

using platform::Platform;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("services-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // The folder has to be set before the reload, or the preferences would be read from the
        // previous location.
        engine::Paths::SetDataDir(dir);
        engine::Prefs::Reload();
        Platform::UseFakes();
    }
    void TearDown() override {
        // A test may install a query that captures its own local variable by reference, so it is
        // cleared before anything can call it again.
        UtilAnalytics::SetTutorialQuery(nullptr);
        std::filesystem::remove_all(dir);
    }
    // A reference cast throws std::bad_cast if the fakes are not installed, so a wrong setup fails
    // at once.
    platform::RecordingAnalytics& Rec() { return dynamic_cast<platform::RecordingAnalytics&>(Platform::Analytics()); }
};

// The query is asked on every event, so flipping the flag changes the very next name. Numbers are
// padded to at least three digits and never cut: 7 gives 007, 1234 stays as it is.
TEST_F(ServicesTest, StageEventsArePaddedAndPrefixedByTheTutorial) {
    bool tutorial = true;
    UtilAnalytics::SetTutorialQuery([&] { return tutorial; });
    UtilAnalytics::StageComplete(12);
    tutorial = false;
    UtilAnalytics::StageComplete(12);
    UtilAnalytics::StageStart(7);
    UtilAnalytics::StageStart(1234);
    EXPECT_EQ(Rec().EventNames(), (std::vector<std::string>{"tutorial_stage_012_complete", "stage_012_complete",
                                                            "stage_007_start", "stage_1234_start"}));
}

TEST_F(ServicesTest, IntroEventsAreSentOncePerInstallation) {
    for (int i = 0; i < 3; ++i) {
        UtilAnalytics::IntroAnimEnd();
        UtilAnalytics::IntroTouchStart();
    }
    EXPECT_EQ(Rec().EventNames(), (std::vector<std::string>{"intro_anim_end", "intro_touch_start"}));
    // The stored preference is what suppresses the second and third rounds.
    EXPECT_EQ(engine::Prefs::GetInt("intro_anim_end"), 1);
}

// The value sent is the largest bucket not above the balance, as six digits: 99999 gives 050000
// while 100000 gives 100000. Negative balances count as zero, and 500000 is the top bucket however
// large the balance.
TEST_F(ServicesTest, GoldPropertyRoundsDownToItsBucket) {
    struct Case { int64_t coins; const char* value; } cases[] = {
        {500, "000500"}, {750, "000500"}, {499, "000000"}, {1000000, "500000"}, {2000000, "500000"}, {-5, "000000"},
        {99999, "050000"}, {100000, "100000"},
    };
    for (auto& c : cases) {
        Rec().entries.clear();
        UtilAnalytics::UserPropertyGold(c.coins);
        ASSERT_EQ(Rec().entries.size(), 1u);
        EXPECT_EQ(Rec().entries[0].name, "user_gold");
        EXPECT_EQ(Rec().entries[0].params.at("value"), c.value) << c.coins;
    }
}

// The limit itself is excluded: exactly 60 seconds schedules nothing and reports no error.
TEST_F(ServicesTest, ANotificationNeedsMoreThanSixtySeconds) {
    auto& n = dynamic_cast<platform::FakeNotifications&>(Platform::Notifications());
    UtilPush::SendLocalPush("t", "m", 60.0);
    EXPECT_TRUE(n.scheduled.empty());
    UtilPush::SendLocalPush("t", "m", 61.0);
    ASSERT_EQ(n.scheduled.size(), 1u);
    EXPECT_EQ(n.scheduled[0].largeIcon, "app_icon");
    UtilPush::CancelAllLocalPush();
    EXPECT_TRUE(n.scheduled.empty());
}

TEST_F(ServicesTest, VibrationFollowsThePlayersSwitch) {
    auto& v = dynamic_cast<platform::FakeVibration&>(Platform::Vibration());
    UtilHaptic::OpenStage();
    UtilHaptic::SuccessStage();
    // The temporary Config is gone after this statement, so the switch must be stored outside the
    // object for the next haptic call to see it. That call is dropped, leaving two pulses.
    Config{}.SetIsVibration(false);
    UtilHaptic::SuccessStage();
    ASSERT_EQ(v.pulses.size(), 2u);
    EXPECT_EQ(v.pulses[0].milliseconds, 10);
    EXPECT_EQ(v.pulses[0].amplitude, 25);
    EXPECT_EQ(v.pulses[1].milliseconds, 15);
    EXPECT_EQ(v.pulses[1].amplitude, 40);
}

TEST_F(ServicesTest, DesktopServicesWriteWhereTheStudioCanRead) {
    platform::JsonLinesAnalytics a;
    a.LogEvent("buy", {{"item_id", "card_3"}});
    auto text = engine::ReadFileText(engine::Paths::DataDir() / "analytics.jsonl");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"event\":\"buy\""), std::string::npos);
    // A full file moves aside once, and the next lines start a new one.
    const auto file = engine::Paths::DataDir() / "analytics.jsonl", older = engine::Paths::DataDir() / "analytics.1.jsonl";
    // Growing the file pads it with zero bytes up to the limit, without logging thousands of
    // events. The next LogEvent moves it aside before writing, which is why the older file is
    // exactly kMaxBytes long and the new one no longer contains the buy event.
    std::filesystem::resize_file(file, platform::JsonLinesAnalytics::kMaxBytes);
    a.LogEvent("stage_001_start", {});
    EXPECT_EQ(std::filesystem::file_size(older), platform::JsonLinesAnalytics::kMaxBytes);
    text = engine::ReadFileText(file);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("buy"), std::string::npos);
    EXPECT_NE(text->find("\"event\":\"stage_001_start\""), std::string::npos);
    platform::DesktopNotifications d;
    d.Schedule({1, "Gift", "Come back", "s", "app_icon", 3600});
    EXPECT_EQ(d.Scheduled().size(), 1u);
    d.CancelAll();
    EXPECT_TRUE(d.Scheduled().empty());
}

}  // namespace
