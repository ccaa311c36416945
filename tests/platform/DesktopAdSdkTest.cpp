/*
 * Plays a rewarded video through DesktopAdSdk and checks what its close button reports and that
 * the game below gets none of the taps. SetUp registers the callbacks, loads the ad, lets time
 * pass until it is ready and shows it, so each test begins with the video open. The callbacks
 * append to events, which keeps their order, and a component in the scene counts the presses that
 * nobody claimed.
 */
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "platform/ads/DesktopAdSdk.h"

namespace {

// Records whether the game beneath saw the pointer.
class Beneath : public engine::Component {
    SHARDLANDS_COMPONENT(Beneath)
public:
    int presses = 0;

protected:
    void Update() override {
        auto& in = engine::Engine::Current().input();
        // A press already claimed in this frame is not counted, so presses stays 0 as long as the
        // video claims its taps.
        if (in.GetPointerDown() && !in.pointerClaimed()) ++presses;
    }
};

class DesktopAdSdkTest : public EngineFixture {
protected:
    platform::DesktopAdSdk sdk;
    std::vector<std::string> events;
    Beneath* beneath = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        beneath = engine::Object::Create("game")->AddComponent<Beneath>();
        sdk.onRewardReceived = [this](const std::string&, const std::string&, int) { events.push_back("reward"); };
        sdk.onRewardedHidden = [this](const std::string&) { events.push_back("hidden"); };
        sdk.LoadRewarded("unit");
        Step(1.1);
        ASSERT_TRUE(sdk.IsRewardedReady("unit"));
        sdk.ShowRewarded("unit");
    }
    void Step(double seconds) {
        // Seconds become whole frames at 60 a second, and the added 0.5 rounds to the nearest: 1.1
        // gives 66.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            engine.input().BeginFrame();
            engine.Step(kStep);
            sdk.Tick(kStep);
        }
    }
    void TapClose() {
        const auto r = sdk.CloseButtonRect(engine.input().screenWidth(), engine.input().screenHeight());
        const glm::vec2 p{r.x + r.width / 2, r.y + r.height / 2};
        // Press and release get a frame each, and sdk.Tick is not called for either.
        engine.input().BeginFrame();
        engine.input().PointerDown(p);
        engine.Step(kStep);
        engine.input().BeginFrame();
        engine.input().PointerUp(p);
        engine.Step(kStep);
    }
};

TEST_F(DesktopAdSdkTest, ClosingBeforeTheCountdownEndsGivesNoReward) {
    Step(2.0);
    TapClose();
    EXPECT_EQ(events, std::vector<std::string>{"hidden"});
    EXPECT_FALSE(sdk.videoShowing());
    EXPECT_EQ(beneath->presses, 0) << "the tap on the video never reaches the game";
}

TEST_F(DesktopAdSdkTest, AfterTheCountdownTheCloseButtonPaysTheReward) {
    Step(platform::DesktopAdSdk::kVideoSeconds + 0.1);
    EXPECT_TRUE(sdk.videoShowing()) << "the player closes the video";
    EXPECT_TRUE(events.empty());
    TapClose();
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "hidden"}));
}

TEST_F(DesktopAdSdkTest, TapsElsewhereAreSwallowedWhileTheVideoPlays) {
    engine.input().BeginFrame();
    engine.input().PointerDown({100, 100});
    engine.Step(kStep);
    EXPECT_EQ(beneath->presses, 0);
    EXPECT_TRUE(sdk.videoShowing());
}

}  // namespace
