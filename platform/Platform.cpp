#include "platform/Platform.h"

#include "platform/ads/IAdSdk.h"
#include "platform/apps/IAppLauncher.h"
#include "platform/games/IGameServices.h"
#include "platform/analytics/IAnalytics.h"
#include "platform/haptics/IVibration.h"
#include "platform/net/INetwork.h"
#include "platform/notify/INotifications.h"
#include "platform/share/IShareSheet.h"

namespace platform {
namespace {
// The default initialisers decide what a fresh set contains, and UseFakes relies on them: a
// service added here needs a fake as its default.
struct Services {
    std::unique_ptr<IAdSdk> ads = std::make_unique<FakeAdSdk>();
    std::unique_ptr<IAnalytics> analytics = std::make_unique<RecordingAnalytics>();
    std::unique_ptr<INotifications> notifications = std::make_unique<FakeNotifications>();
    std::unique_ptr<IVibration> vibration = std::make_unique<FakeVibration>();
    std::unique_ptr<INetwork> network = std::make_unique<FakeNetwork>();
    std::unique_ptr<IAppLauncher> launcher = std::make_unique<FakeAppLauncher>();
    std::unique_ptr<IShareSheet> share = std::make_unique<FakeShareSheet>();
    std::unique_ptr<IGameServices> games = std::make_unique<FakeGameServices>();
};
// The local static is built on the first call, which avoids depending on the initialisation order
// of other globals, and it lives until program exit.
Services& S() {
    static Services s;
    return s;
}
}  // namespace

// The accessors dereference without a check, so the pointer given to a Set function must not be
// null.
IAdSdk& Platform::Ads() { return *S().ads; }
IAnalytics& Platform::Analytics() { return *S().analytics; }
INotifications& Platform::Notifications() { return *S().notifications; }
IVibration& Platform::Vibration() { return *S().vibration; }
INetwork& Platform::Network() { return *S().network; }
IAppLauncher& Platform::Launcher() { return *S().launcher; }
IShareSheet& Platform::Share() { return *S().share; }
IGameServices& Platform::GameServices() { return *S().games; }

// Event handlers are members of the ad object, so they go with the old one and the client must set
// them again on the new one.
void Platform::SetAds(std::unique_ptr<IAdSdk> s) { S().ads = std::move(s); }
void Platform::SetAnalytics(std::unique_ptr<IAnalytics> s) { S().analytics = std::move(s); }
void Platform::SetNotifications(std::unique_ptr<INotifications> s) { S().notifications = std::move(s); }
void Platform::SetVibration(std::unique_ptr<IVibration> s) { S().vibration = std::move(s); }
void Platform::SetNetwork(std::unique_ptr<INetwork> s) { S().network = std::move(s); }
void Platform::SetLauncher(std::unique_ptr<IAppLauncher> s) { S().launcher = std::move(s); }
void Platform::SetShare(std::unique_ptr<IShareSheet> s) { S().share = std::move(s); }
void Platform::SetGameServices(std::unique_ptr<IGameServices> s) { S().games = std::move(s); }

// The new set is complete before it is moved in; whatever tests scripted or recorded on the old
// fakes is lost.
void Platform::UseFakes() {
    S() = Services{};
}


}  // namespace platform
