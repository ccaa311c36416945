#include "src/services/Advertising.h"

#include "engine/app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "platform/Platform.h"
#include "platform/ads/IAdSdk.h"
#include "platform/net/INetwork.h"
#include "src/services/AdClient.h"

namespace {
std::function<void(int)>& ToastHandler() {
    static std::function<void(int)> h;
    return h;
}

// `ads MODE`: what the scriptable ad network does from now on.
const bool kAdsCommand = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
    script.AddCommand("ads", [](const engine::ScriptDriver::Args& a) -> engine::CommandResult {
        platform::FakeAdSdk::Mode mode;
        if (a.size() != 1 || !platform::FakeAdSdk::ParseMode(a[0], mode))
            return {"ads takes reward, close, none, nofill or offline", {}};
        auto* fake = dynamic_cast<platform::FakeAdSdk*>(&platform::Platform::Ads());
        if (!fake) return {"the ad network in use cannot be scripted", {}};
        fake->SetMode(mode);
        if (auto* net = dynamic_cast<platform::FakeNetwork*>(&platform::Platform::Network()))
            net->reachability = mode == platform::FakeAdSdk::Mode::Offline
                                    ? platform::NetworkReachability::NotReachable
                                    : platform::NetworkReachability::ReachableViaLocalAreaNetwork;
        return {};
    });
});
}  // namespace

void Advertising::SetToastHandler(std::function<void(int)> handler) { ToastHandler() = std::move(handler); }

void Advertising::Init() {
    if (m_AdClient) return;
    auto* client = gameObject().AddComponent<AdClient>();
    m_AdClient = client;
    m_AdClient->Init();
}

bool Advertising::IsRewardVideoLoaded() { return m_AdClient && m_AdClient->IsRewardVideoLoaded(); }
bool Advertising::IsNoFill() { return m_AdClient && m_AdClient->IsRewardVideoNoFill(); }

void Advertising::ShowRewardVideo(std::function<void(bool)> callback, const std::string& tag) {
    if (m_AdClient) m_AdClient->ShowRewardVideo(std::move(callback), tag);
}

void Advertising::ShowInterstitial() {
    if (m_AdClient) m_AdClient->ShowInterstitial();
}

int Advertising::RewardVideoErrorKey() {
    if (platform::Platform::Network().Reachability() == platform::NetworkReachability::NotReachable) return 2001;
    Advertising* m = HasInstance() ? Instance() : nullptr;
    return (m && m->IsNoFill()) ? 2003 : 2004;
}

int Advertising::ReportRewardVideoError() {
    const int key = RewardVideoErrorKey();
    if (ToastHandler()) ToastHandler()(key);
    return key;
}
