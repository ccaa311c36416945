/*
 * Turns a title, a text and a delay into a notification handed to the platform's service, and
 * passes cancelling and the launch query straight through to it.
 */
#include "src/services/UtilPush.h"

#include "engine/core/Log.h"
#include "platform/Platform.h"
#include "platform/notify/INotifications.h"

namespace {
int g_NextId = 1;
}

void UtilPush::SendLocalPush(const std::string& title, const std::string& message, double delaySeconds) {
    if (delaySeconds <= 60.0) return;
    platform::LocalNotification n;
    // Ids count up from 1 within one run of the process and start at 1 again in the next.
    n.id = g_NextId++;
    n.title = title;
    n.text = message;
    n.smallIcon = "icon_small";
    n.largeIcon = "app_icon";
    n.delaySeconds = delaySeconds;
    platform::Platform::Notifications().Schedule(n);
    engine::Log::Info("reminder scheduled in " + std::to_string(static_cast<long long>(delaySeconds)) + " s");
}

void UtilPush::CancelAllLocalPush() { platform::Platform::Notifications().CancelAll(); }
bool UtilPush::IsAppStartByPush() { return platform::Platform::Notifications().AppStartedByNotification(); }
