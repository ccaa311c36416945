#include "src/ui/RewardedVideo.h"

#include "engine/core/Log.h"
#include "src/services/Advertising.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/local/UtilLocal.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

namespace {
// The placement's payout, the save, the counter and the toast, on the record as it is now.
void Pay(const GameContext& context, const RewardedVideo::Offer& offer) {
    if (!offer.payout) return;
    if (!context.app) {
        engine::Log::Error("rewarded video " + offer.tag + ": no player record to pay");
        return;
    }
    User& user = context.app->user();
    const int64_t coins = offer.payout(user);
    user.userInfo.AddCoin(coins);
    context.app->SaveAppLocalData();
    UIViewManager* views = context.views;
    if (!views) return;
    if (offer.refreshCoinDelay >= 0.0f)
        if (UITopCoin* coin = views->topCoin.get()) coin->RefreshCoin(offer.refreshCoinDelay);
    if (offer.coinToast) views->ShowBasicToast(UtilLocal::Get(2031, {FormatArg(UtilLocal::Get(1008) + " " + std::to_string(coins))}));
}
}  // namespace

bool RewardedVideo::Show(const GameContext& context, Offer offer) {
    Advertising* ads = context.ads;
    if (!ads || !ads->IsRewardVideoLoaded()) {
        if (ads) {
            const int key = ads->ReportRewardVideoError();
            if (context.views) context.views->ShowBasicToast(UtilLocal::Get(key));
        }
        else engine::Log::Error("rewarded video " + offer.tag + ": no ad manager in this context");
        if (offer.then) offer.then(false);
        return false;
    }
    const bool owned = !offer.owner.expired();
    const std::string tag = offer.tag;
    const GameContext* ctx = &context;
    ads->ShowRewardVideo(
        [ctx, owned, offer = std::move(offer)](bool rewarded) {
            if (owned && offer.owner.expired()) return;
            if (rewarded) Pay(*ctx, offer);
            else if (ctx->views) ctx->views->ShowBasicToast(UtilLocal::Get(2002));
            if (offer.then) offer.then(rewarded);
        },
        tag);
    return true;
}
