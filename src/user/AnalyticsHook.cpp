#include "src/user/AnalyticsHook.h"

#include <exception>

namespace {
AnalyticsHook::BuyHandler& BuySlot() {
    static AnalyticsHook::BuyHandler handler;
    return handler;
}
}  // namespace

void AnalyticsHook::SetBuyHandler(BuyHandler handler) { BuySlot() = std::move(handler); }

void AnalyticsHook::Buy(const std::string& itemId) {
    if (!BuySlot()) return;
    try {
        BuySlot()(itemId);
    } catch (const std::exception&) {
        // An analytics failure must not undo or interrupt the purchase that reported it.
    }
}
