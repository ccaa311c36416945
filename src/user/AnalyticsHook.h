#pragma once
// Where the player-record rules report analytics events. The analytics service is plugged in by
// the app (SetBuyHandler); with no handler the events go nowhere. A failure inside a handler is
// caught and ignored: analytics never breaks a purchase. Main thread only.
#include <functional>
#include <string>

class AnalyticsHook {
public:
    using BuyHandler = std::function<void(const std::string& itemId)>;

    static void SetBuyHandler(BuyHandler handler);   // replaces the handler; an empty one switches events off
    static void Buy(const std::string& itemId);      // a purchase step of "card_<id>" or "bgm_<id>"
};
