#pragma once
// An ad client as the advertising facade sees it: initialise, is a rewarded video ready, did the
// last load fail for lack of an ad, show one (callback once, on a frame after it closes), show an
// interstitial.
#include <functional>
#include <string>

class IAdClient {
public:
    virtual ~IAdClient() = default;
    virtual void Init() = 0;
    virtual bool IsRewardVideoLoaded() = 0;
    virtual bool IsRewardVideoNoFill() = 0;
    virtual void ShowRewardVideo(std::function<void(bool)> callback, const std::string& tag) = 0;
    virtual void ShowInterstitial() = 0;
};
