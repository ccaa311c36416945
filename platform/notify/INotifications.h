#pragma once
// Local notifications: schedule one with a delay, title, text and icons; cancel all.
#include <string>
#include <vector>

namespace platform {

struct LocalNotification {
    int id = 0;
    std::string title, text, smallIcon, largeIcon;
    double delaySeconds = 0;
};

class INotifications {
public:
    virtual ~INotifications() = default;
    virtual void Schedule(const LocalNotification& n) = 0;
    virtual void CancelAll() = 0;
    virtual bool AppStartedByNotification() const = 0;
    virtual std::vector<LocalNotification> Scheduled() const = 0;
};

// Desktop: the schedule is kept in <data>/notifications.json (a desktop has no notification that
// outlives the game), and each scheduled reminder is logged.
class DesktopNotifications : public INotifications {
public:
    void Schedule(const LocalNotification& n) override;
    void CancelAll() override;
    bool AppStartedByNotification() const override { return false; }
    std::vector<LocalNotification> Scheduled() const override;
};

// Tests: remembers what is scheduled.
class FakeNotifications : public INotifications {
public:
    std::vector<LocalNotification> scheduled;
    int cancelCalls = 0;
    bool startedByNotification = false;
    void Schedule(const LocalNotification& n) override { scheduled.push_back(n); }
    void CancelAll() override {
        scheduled.clear();
        ++cancelCalls;
    }
    bool AppStartedByNotification() const override { return startedByNotification; }
    std::vector<LocalNotification> Scheduled() const override { return scheduled; }
};

}  // namespace platform
