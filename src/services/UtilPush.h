#pragma once
// Local notifications: the attendance reminder is the only one the game sends. A delay of 60 s or
// less schedules nothing.
#include <string>

class UtilPush {
public:
    static void Init() {}
    static void SendLocalPush(const std::string& title, const std::string& message, double delaySeconds);
    static void CancelAllLocalPush();
    static bool IsAppStartByPush();
};
