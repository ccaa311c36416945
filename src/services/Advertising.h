#pragma once
// The one door to advertising: every rewarded placement asks IsRewardVideoLoaded(), calls
// ReportRewardVideoError() when false (and shows its text), else ShowRewardVideo(callback, tag);
// the callback runs once,
// on the first frame after the video closes, true when the reward was granted.
// A show on a client with no ready video does nothing at all (no callback ever).
#include <functional>
#include <string>

#include "src/services/SingletonComponent.h"
#include "src/services/IAdClient.h"

class Advertising : public SingletonComponent<Advertising> {
    SHARDLANDS_COMPONENT(Advertising)
public:
    void Init() override;                          // creates the client on this object and starts it
    bool IsRewardVideoLoaded();
    bool IsNoFill();
    void ShowRewardVideo(std::function<void(bool)> callback, const std::string& tag);
    // Why no video is ready, as a text key: 2001 (no network), 2003 (no fill) or 2004; told to
    // the toast handler too. The placement shows it (RewardedVideo).
    int ReportRewardVideoError();
    void ShowInterstitial();
    int interstitialShowCount() const { return m_InterstitialShowCount; }
    void SetInterstitialShowCount(int v) { m_InterstitialShowCount = v; }

    static int RewardVideoErrorKey();              // the text key ReportRewardVideoError gives now

    // Told the text key of every error toast (tests observe it).
    static void SetToastHandler(std::function<void(int textKey)> handler);

private:
    int m_InterstitialShowCount = 0;
    IAdClient* m_AdClient = nullptr;  // a component on this object; lives as long as we do
};
