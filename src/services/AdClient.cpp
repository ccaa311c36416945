#include "src/services/AdClient.h"

#include "engine/backend/Backend.h"
#include "engine/core/Time.h"
#include "platform/Platform.h"
#include "platform/ads/IAdSdk.h"
#include "src/services/AdSettings.h"
#include "src/services/UtilAnalytics.h"

namespace {
platform::IAdSdk& Sdk() { return platform::Platform::Ads(); }
bool IsIos() { return engine::Backend::Get().platformName() == "iOS"; }
}  // namespace

void AdClient::Init() {
    m_CurInterstitialId = IsIos() ? AdSettings::IosInterstitialId : AdSettings::AndroidInterstitialId;
    m_CurRewardVideoId = IsIos() ? AdSettings::IosRewardId : AdSettings::AndroidRewardId;
    engine::Ref<AdClient> self(this);
    Sdk().onInitialized = [self] {
        if (auto* c = self.get()) {
            c->InitRewardVideo();
            c->InitInterstitial();
        }
    };
    Sdk().SetSdkKey(AdSettings::SdkKey);
    Sdk().Initialize();
}

void AdClient::InitRewardVideo() {
    engine::Ref<AdClient> self(this);
    auto& s = Sdk();
    s.onRewardedLoaded = [self](const std::string& u) { if (auto* c = self.get()) c->OnRewardedAdLoadedEvent(u); };
    s.onRewardedLoadFailed = [self](const std::string& u, int e) { if (auto* c = self.get()) c->OnRewardedAdFailedEvent(u, e); };
    s.onRewardedFailedToDisplay = [self](const std::string& u, int e) {
        if (auto* c = self.get()) c->OnRewardedAdFailedToDisplayEvent(u, e);
    };
    s.onRewardedDisplayed = [self](const std::string& u) { if (auto* c = self.get()) c->OnRewardedAdDisplayedEvent(u); };
    s.onRewardedClicked = [self](const std::string& u) { if (auto* c = self.get()) c->OnRewardedAdClickedEvent(u); };
    s.onRewardedHidden = [self](const std::string& u) { if (auto* c = self.get()) c->OnRewardedAdDismissedEvent(u); };
    s.onRewardReceived = [self](const std::string& u, const std::string&, int) {
        if (auto* c = self.get()) c->OnRewardedAdReceivedRewardEvent(u);
    };
    RequestRewardVideo();
}

void AdClient::InitInterstitial() {
    engine::Ref<AdClient> self(this);
    auto& s = Sdk();
    s.onInterstitialLoaded = [self](const std::string& u) { if (auto* c = self.get()) c->OnInterstitialLoadedEvent(u); };
    s.onInterstitialLoadFailed = [self](const std::string& u, int e) { if (auto* c = self.get()) c->OnInterstitialFailedEvent(u, e); };
    s.onInterstitialFailedToDisplay = [self](const std::string& u, int e) {
        if (auto* c = self.get()) c->InterstitialFailedToDisplayEvent(u, e);
    };
    s.onInterstitialHidden = [self](const std::string& u) { if (auto* c = self.get()) c->OnInterstitialDismissedEvent(u); };
    RequestInterstitial();
}

void AdClient::RequestRewardVideo() {
    m_ErrorCode = kNoError;
    Sdk().LoadRewarded(m_CurRewardVideoId);
}

void AdClient::RequestInterstitial() { Sdk().LoadInterstitial(m_CurInterstitialId); }

void AdClient::OnRewardedAdFailedEvent(const std::string&, int errorCode) {
    m_ErrorCode = errorCode;
    Invoke(errorCode == ErrorNoFill ? 60.0f : 3.0f, [this] { RequestRewardVideo(); });
}

void AdClient::OnRewardedAdFailedToDisplayEvent(const std::string&, int) {
    // The stored callback stays until the next show replaces it: no result reaches the caller.
    RequestRewardVideo();
}

void AdClient::OnRewardedAdReceivedRewardEvent(const std::string&) { m_RewardVideoSuccess = true; }

void AdClient::OnRewardedAdDismissedEvent(const std::string&) {
    RequestRewardVideo();
    m_RewardVideoClose = true;
}

void AdClient::OnInterstitialFailedEvent(const std::string&, int) {
    Invoke(3.0f, [this] { RequestInterstitial(); });
}
void AdClient::InterstitialFailedToDisplayEvent(const std::string&, int) { RequestInterstitial(); }
void AdClient::OnInterstitialDismissedEvent(const std::string&) { RequestInterstitial(); }

bool AdClient::IsRewardVideoLoaded() { return Sdk().IsRewardedReady(m_CurRewardVideoId); }

void AdClient::ShowRewardVideo(std::function<void(bool)> callback, const std::string& tag) {
    if (!Sdk().IsRewardedReady(m_CurRewardVideoId)) return;
    m_RewardVideoTag = tag;
    m_RewardVideoCallback = std::move(callback);
    m_RewardVideoSuccess = false;
    m_RewardVideoClose = false;
    Sdk().ShowRewarded(m_CurRewardVideoId);
}

void AdClient::ShowInterstitial() {
    if (Sdk().IsInterstitialReady(m_CurInterstitialId)) Sdk().ShowInterstitial(m_CurInterstitialId);
}

void AdClient::Update() {
    // Deliver first, then let the SDK fire this frame's events: a result always reaches the caller
    // on a frame after the events that made it.
    if (m_RewardVideoClose && m_RewardVideoCallback) {
        auto callback = std::move(m_RewardVideoCallback);
        const bool success = m_RewardVideoSuccess;
        const std::string tag = m_RewardVideoTag;
        m_RewardVideoCallback = nullptr;
        m_RewardVideoSuccess = false;
        m_RewardVideoClose = false;
        callback(success);
        UtilAnalytics::RewardVideo(tag);
    }
    Sdk().Tick(engine::Time::Current().unscaledDeltaTime);
}
