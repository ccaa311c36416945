#pragma once
// The game's ad client over the platform's advertising SDK. Keeps one rewarded video and one
// interstitial loaded, retries failed loads (60 s after a no-fill, 3 s after anything else), and
// hands the outcome of a rewarded video to the caller from its own per-frame tick — never from
// inside an SDK event. It lives on the advertising facade's object for the whole run.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "src/services/IAdClient.h"

class AdClient : public engine::Component, public IAdClient {
    SHARDLANDS_COMPONENT(AdClient)
public:
    static constexpr int ErrorNoFill = 304;
    static constexpr int kNoError = 100000;

    void Init() override;
    bool IsRewardVideoLoaded() override;
    bool IsRewardVideoNoFill() override { return m_ErrorCode == ErrorNoFill; }
    void ShowRewardVideo(std::function<void(bool)> callback, const std::string& tag) override;
    void ShowInterstitial() override;

    // SDK events (public so tests can fire them in any order).
    void OnRewardedAdLoadedEvent(const std::string&) {}
    void OnRewardedAdFailedEvent(const std::string& unit, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& unit, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string&) {}
    void OnRewardedAdClickedEvent(const std::string&) {}
    void OnRewardedAdReceivedRewardEvent(const std::string& unit);
    void OnRewardedAdDismissedEvent(const std::string& unit);
    void OnInterstitialLoadedEvent(const std::string&) {}
    void OnInterstitialFailedEvent(const std::string& unit, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& unit, int errorCode);
    void OnInterstitialDismissedEvent(const std::string& unit);

    int errorCode() const { return m_ErrorCode; }
    const std::string& curRewardVideoId() const { return m_CurRewardVideoId; }

protected:
    void Update() override;  // the per-frame tick

private:
    std::string m_CurRewardVideoId;
    std::string m_CurInterstitialId;
    std::function<void(bool)> m_RewardVideoCallback;
    std::string m_RewardVideoTag;
    bool m_RewardVideoSuccess = false;
    bool m_RewardVideoClose = false;
    int m_ErrorCode = kNoError;

    void InitRewardVideo();
    void InitInterstitial();
    void RequestRewardVideo();
    void RequestInterstitial();
};
