#include <gtest/gtest.h>

#include "engine/support/EngineFixture.h"
#include "platform/Platform.h"
#include "platform/ads/IAdSdk.h"
#include "platform/analytics/IAnalytics.h"
#include "platform/net/INetwork.h"
#include "src/services/AdClient.h"
#include "src/services/Advertising.h"

using platform::FakeAdSdk;
using platform::Platform;

namespace {

class AdvertisingTest : public EngineFixture {
protected:
    FakeAdSdk* sdk = nullptr;
    platform::RecordingAnalytics* analytics = nullptr;
    platform::FakeNetwork* network = nullptr;
    Advertising* ads = nullptr;
    AdClient* client = nullptr;
    std::vector<bool> results;

    void SetUp() override {
        EngineFixture::SetUp();
        Platform::UseFakes();
        sdk = dynamic_cast<FakeAdSdk*>(&Platform::Ads());
        analytics = dynamic_cast<platform::RecordingAnalytics*>(&Platform::Analytics());
        network = dynamic_cast<platform::FakeNetwork*>(&Platform::Network());
        sdk->loadSeconds = 0.5;
        sdk->playSeconds = 1.0;
        ads = Advertising::Instance();
        ads->Init();
        client = ads->gameObject().GetComponent<AdClient>();
        Advertising::SetToastHandler([this](int key) { toasts.push_back(key); });
    }
    void TearDown() override {
        Advertising::ForceDestroy();
        Advertising::SetToastHandler(nullptr);
        EngineFixture::TearDown();
    }
    std::vector<int> toasts;
    std::function<void(bool)> Record() {
        return [this](bool ok) { results.push_back(ok); };
    }
    int RewardEvents() {
        int n = 0;
        for (auto& e : analytics->entries)
            if (e.name == "reward_video") ++n;
        return n;
    }
};

TEST_F(AdvertisingTest, RewardedVideoPaysOnTheFrameAfterItClosesAndLogsOnce) {
    Frames(40);  // initialised, loaded
    ASSERT_TRUE(ads->IsRewardVideoLoaded());
    ads->ShowRewardVideo(Record(), "game_hint");
    Frames(60);  // plays for 1 s, then closes
    EXPECT_TRUE(results.empty()) << "never in the frame the SDK reports";
    Frames(1);
    EXPECT_EQ(results, std::vector<bool>{true});
    ASSERT_EQ(RewardEvents(), 1);
    EXPECT_EQ(analytics->entries.back().params.at("tag"), "game_hint");
    Frames(120);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(ads->IsRewardVideoLoaded()) << "the next video loads after the hidden event";
}

// An unrewarded close still calls back, with false, and still logs one reward_video event. The 62
// frames cover the one-second play and the delivery frame.
TEST_F(AdvertisingTest, ClosedEarlyDeliversFalse) {
    Frames(40);
    sdk->SetMode(FakeAdSdk::Mode::Close);
    ads->ShowRewardVideo(Record(), "gold_popup");
    Frames(62);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(RewardEvents(), 1);
}

// The request is dropped, not queued: five seconds later there is still no callback, so callers
// cannot rely on one to resume their flow.
TEST_F(AdvertisingTest, ShowWithoutAReadyVideoDoesNothingAtAll) {
    sdk->SetMode(FakeAdSdk::Mode::None);
    Frames(40);
    EXPECT_FALSE(ads->IsRewardVideoLoaded());
    ads->ShowRewardVideo(Record(), "game_hint");
    Frames(300);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(RewardEvents(), 0);
    EXPECT_EQ(sdk->shows, 0);
}

TEST_F(AdvertisingTest, RewardAndHiddenInEitherOrderInOneFrameGiveTrue) {
    Frames(40);
    for (bool rewardFirst : {true, false}) {
        results.clear();
        ads->ShowRewardVideo(Record(), "t");
        // One frame into a 60-frame play the SDK has reported nothing yet, so the two events sent
        // by hand decide the result.
        Frames(1);
        const std::string unit = client->curRewardVideoId();
        if (rewardFirst) {
            client->OnRewardedAdReceivedRewardEvent(unit);
            client->OnRewardedAdDismissedEvent(unit);
        } else {
            client->OnRewardedAdDismissedEvent(unit);
            client->OnRewardedAdReceivedRewardEvent(unit);
        }
        Frames(1);
        EXPECT_EQ(results, std::vector<bool>{true}) << rewardFirst;
        Frames(80);  // let the real show and the next load finish
    }
}

TEST_F(AdvertisingTest, NoFillRetriesAfterSixtySecondsAndPicksTheErrorText) {
    sdk->SetMode(FakeAdSdk::Mode::NoFill);
    Frames(40);
    EXPECT_TRUE(ads->IsNoFill());
    ads->ReportRewardVideoError();
    Seconds(59);
    EXPECT_TRUE(ads->IsNoFill());
    sdk->SetMode(FakeAdSdk::Mode::None);  // the retry never finishes: loading, no error
    Seconds(2);
    EXPECT_FALSE(ads->IsNoFill());
    EXPECT_EQ(client->errorCode(), AdClient::kNoError);
    ads->ReportRewardVideoError();
    network->reachability = platform::NetworkReachability::NotReachable;
    ads->ReportRewardVideoError();
    EXPECT_EQ(toasts, (std::vector<int>{2003, 2004, 2001}));
}

TEST_F(AdvertisingTest, OtherLoadFailuresRetryAfterThreeSeconds) {
    sdk->SetMode(FakeAdSdk::Mode::Offline);
    Frames(40);
    EXPECT_EQ(client->errorCode(), FakeAdSdk::kErrorNoNetwork);
    // Switched before the retry starts, so that the second load succeeds; 3.5 s leaves room for
    // the 3 s wait and the 0.5 s load.
    sdk->SetMode(FakeAdSdk::Mode::Reward);
    Seconds(3.5);
    EXPECT_TRUE(ads->IsRewardVideoLoaded());
}

}  // namespace
