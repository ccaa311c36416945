#pragma once
// A rewarded video offered to the player, run the same way at every placement: with no video
// ready the player is told why (Advertising::ReportRewardVideoError); a video that pays adds the
// placement's payout to the player record as it is then (a cloud load may have replaced it since
// the offer), saves it, refreshes the coin counter and shows the coins toast when the placement
// asks; a video closed before the reward shows toast 2002. What the placement does next runs
// after every outcome.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class GameContext;
class User;

class RewardedVideo {
public:
    struct Offer {
        std::string tag;                                // the placement, as the ad network reports it
        std::function<int64_t(User&)> payout;          // the coins it pays; may change the record further. Empty: no coins, no save
        bool coinToast = false;                         // "You got N coins" (2031) after paying
        float refreshCoinDelay = -1.0f;                 // the coin counter's refresh after paying; below 0: none
        std::function<void(bool rewarded)> then;        // after the outcome; false also when no video was ready
        std::weak_ptr<const void> owner;                // set and gone by the time the video closes: nothing more happens
    };

    // Shows the video when one is ready; false (and the error toast, and then(false)) when not.
    static bool Show(const GameContext& context, Offer offer);
};
