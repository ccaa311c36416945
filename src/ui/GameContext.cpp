#include "src/ui/GameContext.h"

#include <cassert>

#include "engine/time/DeviceClock.h"
#include "platform/Platform.h"

IAppController& GameContext::App() const {
    assert(app && "a screen asked for the controller of a context that has none");
    return *app;
}

UIViewManager& GameContext::Views() const {
    assert(views && "a screen asked for the view stack of a context that has none");
    return *views;
}

const TableManager& GameContext::Tables() const {
    assert(tables && "a screen asked for the tables of a context that has none");
    return *tables;
}

GameServicesManager& GameContext::Games() const {
    assert(games && "a screen asked for the game services of a context that has none");
    return *games;
}

void GameContext::PlayOneShot(const std::string& clipName, float volume) const {
    if (sound) sound->PlayOneShot(clipName, volume);
}

platform::IAnalytics& GameContext::Analytics() const { return platform::Platform::Analytics(); }
platform::INetwork& GameContext::Network() const { return platform::Platform::Network(); }
platform::INotifications& GameContext::Notifications() const { return platform::Platform::Notifications(); }
platform::IVibration& GameContext::Vibration() const { return platform::Platform::Vibration(); }
platform::IAppLauncher& GameContext::Launcher() const { return platform::Platform::Launcher(); }
platform::IShareSheet& GameContext::Share() const { return platform::Platform::Share(); }
platform::IGameServices& GameContext::GameServices() const { return platform::Platform::GameServices(); }
engine::DateTime GameContext::Now() const { return engine::DeviceClock::Now(); }
