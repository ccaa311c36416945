// The desktop's own services (Platform::UseDesktop); a page brings its own (platform/web/).
#include "platform/Platform.h"
#include "platform/ads/DesktopAdSdk.h"
#include "platform/ads/IAdSdk.h"
#include "platform/analytics/IAnalytics.h"
#include "platform/apps/IAppLauncher.h"
#include "platform/games/DesktopGameServices.h"
#include "platform/haptics/IVibration.h"
#include "platform/net/INetwork.h"
#include "platform/notify/INotifications.h"
#include "platform/share/IShareSheet.h"

namespace platform {

void Platform::UseDesktop() {
    // The desktop has no ad network: its rewarded "video" is a short full-screen overlay.
    SetAds(std::make_unique<DesktopAdSdk>());
    SetAnalytics(std::make_unique<JsonLinesAnalytics>());
    SetNotifications(std::make_unique<DesktopNotifications>());
    SetVibration(std::make_unique<DesktopVibration>());
    SetNetwork(std::make_unique<DesktopNetwork>());
    SetLauncher(std::make_unique<DesktopAppLauncher>());
    SetShare(std::make_unique<DesktopShareSheet>());
    SetGameServices(std::make_unique<DesktopGameServices>());
}

}  // namespace platform
