#pragma once
// Everything a screen needs of the game, handed to every view by the view stack when it
// initialises the views (UIView::Context()). Built once at start-up by the game's controller; the
// popup gallery and screen tests build their own around a small controller of theirs.
//
// The context holds no state of its own and owns nothing: it names the services that live for the
// whole run (the controller, the view stack, the rewarded videos, the sound, the tables) and
// passes the platform's services through. A member may be null in a test that does not need it;
// the accessors say so by returning a pointer.
#include <string>

#include "engine/time/DateTime.h"
#include "src/local/IGameSound.h"

namespace platform {
class IAnalytics;
class IAppLauncher;
class IGameServices;
class INetwork;
class INotifications;
class IShareSheet;
class IVibration;
}  // namespace platform
class Advertising;
class GameServicesManager;
class IAppController;
class TableManager;
class UIViewManager;

class GameContext {
public:
    IAppController* app = nullptr;          // the game's controller (AppManager, or a test's fake)
    UIViewManager* views = nullptr;         // the view stack, popups, toasts, coin counter
    Advertising* ads = nullptr;            // rewarded videos
    GameServicesManager* games = nullptr;     // sign-in and the cloud copy of the save
    IGameSound* sound = nullptr;            // effects and music
    const TableManager* tables = nullptr;   // the game's data tables

    IAppController& App() const;            // the controller; a context without one is a programming error
    UIViewManager& Views() const;
    const TableManager& Tables() const;
    GameServicesManager& Games() const;
    void PlayOneShot(const std::string& clipName, float volume = 1.0f) const;  // nothing without a sound

    // The platform's services and the device clock, as installed now (tests swap them).
    platform::IAnalytics& Analytics() const;
    platform::INetwork& Network() const;
    platform::INotifications& Notifications() const;
    platform::IVibration& Vibration() const;
    platform::IAppLauncher& Launcher() const;     // web pages in the browser, other apps
    platform::IShareSheet& Share() const;
    platform::IGameServices& GameServices() const; // the account and its password (the cloud copy goes through Games())
    engine::DateTime Now() const;           // the device's local time (movable in tests)
};
