#pragma once
// The advertising SDK as the game's ad client uses it: a key, initialisation, one rewarded video
// and one interstitial per unit id, and events. Events are delivered by the SDK from its Tick()
// (once per frame, on the main thread); the client turns them into flags and its own tick hands
// the result to the caller on a later frame.
#include <functional>
#include <string>

namespace platform {

class IAdSdk {
public:
    virtual ~IAdSdk() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize() = 0;                            // reports onInitialized once
    virtual void LoadRewarded(const std::string& unitId) = 0;
    virtual bool IsRewardedReady(const std::string& unitId) const = 0;
    virtual void ShowRewarded(const std::string& unitId) = 0;
    virtual void LoadInterstitial(const std::string& unitId) = 0;
    virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
    virtual void ShowInterstitial(const std::string& unitId) = 0;
    virtual void Tick(double deltaSeconds) = 0;               // advances loads and shows, fires events

    // Events (set by the client).
    std::function<void()> onInitialized;
    std::function<void(const std::string& unit)> onRewardedLoaded;
    std::function<void(const std::string& unit, int errorCode)> onRewardedLoadFailed;
    std::function<void(const std::string& unit, int errorCode)> onRewardedFailedToDisplay;
    std::function<void(const std::string& unit)> onRewardedDisplayed;
    std::function<void(const std::string& unit)> onRewardedClicked;
    std::function<void(const std::string& unit)> onRewardedHidden;
    std::function<void(const std::string& unit, const std::string& label, int amount)> onRewardReceived;
    std::function<void(const std::string& unit)> onInterstitialLoaded;
    std::function<void(const std::string& unit, int errorCode)> onInterstitialLoadFailed;
    std::function<void(const std::string& unit, int errorCode)> onInterstitialFailedToDisplay;
    std::function<void(const std::string& unit)> onInterstitialHidden;

    static constexpr int kErrorNoFill = 304;
    static constexpr int kErrorNoNetwork = -1009;
};

// A scriptable ad network for tests and headless runs. Modes (the `ads MODE` script command):
//   reward  - videos load and, when shown, pay the reward and close
//   close   - videos load, but the player closes them before the reward
//   none    - nothing ever loads (no event: the load just never finishes)
//   nofill  - every load fails with no fill (304)
//   offline - no network: every load fails, and the network reports not reachable
// Loads take `loadSeconds`; a shown video plays for `playSeconds` of real frame time.
class FakeAdSdk : public IAdSdk {
public:
    enum class Mode { Reward, Close, None, NoFill, Offline };
    static bool ParseMode(const std::string& text, Mode& out);

    void SetMode(Mode m);                // applies to loads from now on; a ready video stays ready unless offline
    Mode mode() const { return m_Mode; }
    double loadSeconds = 0.5;
    double playSeconds = 0.5;
    int shows = 0;                       // videos shown so far
    std::string sdkKey;
    bool initialized = false;

    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void Initialize() override { m_InitPending = true; }
    void LoadRewarded(const std::string& unitId) override;
    bool IsRewardedReady(const std::string& unitId) const override;
    void ShowRewarded(const std::string& unitId) override;
    void LoadInterstitial(const std::string& unitId) override;
    bool IsInterstitialReady(const std::string& unitId) const override;
    void ShowInterstitial(const std::string& unitId) override;
    void Tick(double deltaSeconds) override;

protected:
    struct Slot {
        std::string unit;
        bool loading = false, ready = false, showing = false;
        double timer = 0;
    };
    Mode m_Mode = Mode::Reward;
    bool m_InitPending = false;
    Slot m_Rewarded, m_Interstitial;
    void Advance(Slot& s, double dt, bool rewarded);
};

}  // namespace platform
