// Which platform services a run of the game installs: the desktop's in a player's window, the
// scriptable fakes in every scripted or headless run (the flows and screenshot tests script them).
#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/app/Application.h"
#include "platform/Platform.h"
#include "platform/ads/DesktopAdSdk.h"
#include "platform/analytics/IAnalytics.h"
#include "platform/apps/IAppLauncher.h"
#include "platform/games/DesktopGameServices.h"
#include "platform/games/IGameServices.h"
#include "platform/haptics/IVibration.h"
#include "platform/net/INetwork.h"
#include "platform/notify/INotifications.h"
#include "platform/share/IShareSheet.h"
#include "src/app/AppServices.h"

namespace {

using platform::Platform;

// Sets the two options that the cases vary and leaves the rest of AppOptions at its defaults.
engine::AppOptions Options(bool headless, const char* script) {
    engine::AppOptions o;
    o.headless = headless;
    o.scriptFile = script;
    return o;
}

// One kind of run: its two options and the set it should get. GoogleTest makes name part of the
// test's name, so it must be unique among the rows and hold only letters, digits and underscores.
struct Case {
    const char* name;
    bool headless;
    const char* script;
    AppServices::Set expected;
};

class AppServicesTest : public ::testing::TestWithParam<Case> {
protected:
    // The services are reached through static functions and outlive a test, so the fakes are put
    // back for whichever test runs next. GoogleTest calls this even after a failed expectation.
    void TearDown() override { Platform::UseFakes(); }
};

// Checks the choice made by For first, and then what Install really put in place, service by
// service.
TEST_P(AppServicesTest, TheRunGetsItsSetAndEveryServiceOfIt) {
    const Case& c = GetParam();
    const engine::AppOptions options = Options(c.headless, c.script);
    EXPECT_EQ(AppServices::For(options), c.expected);
    // Start from the other set, so an Install that did nothing cannot pass.
    if (c.expected == AppServices::Set::Desktop) Platform::UseFakes();
    else Platform::UseDesktop();
    AppServices::Install(options);
    const bool desktop = c.expected == AppServices::Set::Desktop;
    // typeid of a polymorphic reference gives the exact type of the object, so a subclass would
    // not match. Comparing the result with desktop lets one line serve both sets: in a fakes run
    // this line demands another type, and the next one demands FakeAdSdk.
    EXPECT_EQ(typeid(Platform::Ads()) == typeid(platform::DesktopAdSdk), desktop);
    EXPECT_EQ(typeid(Platform::Ads()) == typeid(platform::FakeAdSdk), !desktop);
    EXPECT_EQ(typeid(Platform::Analytics()) == typeid(platform::JsonLinesAnalytics), desktop);
    EXPECT_EQ(typeid(Platform::Analytics()) == typeid(platform::RecordingAnalytics), !desktop);
    // For notifications, vibration and network, a fakes run checks just that the desktop type is
    // not installed.
    EXPECT_EQ(typeid(Platform::Notifications()) == typeid(platform::DesktopNotifications), desktop);
    EXPECT_EQ(typeid(Platform::Vibration()) == typeid(platform::DesktopVibration), desktop);
    EXPECT_EQ(typeid(Platform::Network()) == typeid(platform::DesktopNetwork), desktop);
    EXPECT_EQ(typeid(Platform::Launcher()) == typeid(platform::DesktopAppLauncher), desktop);
    EXPECT_EQ(typeid(Platform::Launcher()) == typeid(platform::FakeAppLauncher), !desktop);
    EXPECT_EQ(typeid(Platform::Share()) == typeid(platform::DesktopShareSheet), desktop);
    EXPECT_EQ(typeid(Platform::Share()) == typeid(platform::FakeShareSheet), !desktop);
    EXPECT_EQ(typeid(Platform::GameServices()) == typeid(platform::DesktopGameServices), desktop);
    EXPECT_EQ(typeid(Platform::GameServices()) == typeid(platform::FakeGameServices), !desktop);
}

// The two middle rows differ from the first only in their script, which shows that a script alone,
// without headless, selects the fakes. The lambda names each test after its row instead of a bare
// index.
INSTANTIATE_TEST_SUITE_P(Runs, AppServicesTest,
                         ::testing::Values(Case{"PlayersWindow", false, "", AppServices::Set::Desktop},
                                           Case{"ScriptedWindow", false, "shots.txt", AppServices::Set::Fakes},
                                           Case{"ScriptFromStandardInput", false, "-", AppServices::Set::Fakes},
                                           Case{"HeadlessFlow", true, "flow.txt", AppServices::Set::Fakes}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
