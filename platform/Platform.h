#pragma once
// The phone's services as the game reaches them. Each service is an interface with a desktop
// implementation that a player can really use and a scriptable fake for tests; Platform holds the
// ones in use. The shell installs the desktop set in a window and the fakes when headless (flow
// tests script them); unit tests install their own.
#include <memory>

namespace platform {

class IAdSdk;
class IAppLauncher;
class IAnalytics;
class INotifications;
class IVibration;
class INetwork;
class IShareSheet;
class IGameServices;

class Platform {
public:
    static IAdSdk& Ads();
    static IAnalytics& Analytics();
    static INotifications& Notifications();
    static IVibration& Vibration();
    static INetwork& Network();
    static IAppLauncher& Launcher();      // web pages and other apps
    static IShareSheet& Share();
    static IGameServices& GameServices();  // sign-in and the saved-game slots

    static void SetAds(std::unique_ptr<IAdSdk> s);
    static void SetAnalytics(std::unique_ptr<IAnalytics> s);
    static void SetNotifications(std::unique_ptr<INotifications> s);
    static void SetVibration(std::unique_ptr<IVibration> s);
    static void SetNetwork(std::unique_ptr<INetwork> s);
    static void SetLauncher(std::unique_ptr<IAppLauncher> s);
    static void SetShare(std::unique_ptr<IShareSheet> s);
    static void SetGameServices(std::unique_ptr<IGameServices> s);

    static void UseFakes();    // every service a fake (headless runs, tests)
    static void UseDesktop();  // every service the desktop one
};

}  // namespace platform
