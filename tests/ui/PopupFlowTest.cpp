#include <gtest/gtest.h>

#include "app/support/TestGame.h"

#include "engine/scene/SceneFile.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFixture.h"
#include "engine/ui/UIQuery.h"
#include "platform/Platform.h"
#include "platform/ads/IAdSdk.h"
#include "src/data/TableManager.h"
#include "src/local/LocalManager.h"
#include "src/local/UtilLocal.h"
#include "src/services/Advertising.h"
#include "src/ui/UIAdCoinPopup.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UIPopupView.h"
#include "src/ui/UIToast.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"
#include "ui/support/ScreenTestKit.h"

namespace {

// The real overlay layout under a canvas, tapped as a finger would through element paths.
class PopupFlowTest : public UIFixture {
protected:
    TestGame game;
    TableManager tables;            // the game's own, loaded as the game does
    User& user = game.app.user();
    // A reference, so it follows the game's count of saves while the test runs.
    const int& saves = game.app.saves;
    UIViewManager* views = nullptr;

    void SetUp() override {
        UIFixture::SetUp();
        engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);
        screentest::BeginScreenTest();
        LocalManager* local = LocalManager::Instance();
        local->SetAutoLanguage(false);
        local->SetCurLanguage(LocalManager::Language::En);
        local->Init();
        tables.Init();
        game.UseTables(tables);
        user.userInfo.SetCoin(50);
        engine::Object* common = engine::LoadObjectFile("Layouts/UICommon", canvasObject);
        ASSERT_NE(common, nullptr);
        views = UIViewManager::Running();
        ASSERT_EQ(views, common->GetComponent<UIViewManager>());
        game.Attach(views);
        views->Init();
        views->topCoin->Init(user.userInfo.coin());
        Idle(2);
    }
    void TearDown() override {
        screentest::EndScreenTest();
        UIFixture::TearDown();
    }
    void TapPath(const std::string& path) {
        Idle(30);   // the entrance animations end
        auto p = engine::ScreenCenterOf(path);
        ASSERT_TRUE(p.has_value()) << path;
        Tap(*p);
    }
    static std::string Popup(const std::string& popup, const std::string& element) {
        return "/Canvas/UICommon/Popups/" + popup + "/Panel/" + element;
    }
};

TEST_F(PopupFlowTest, TappingTheButtonsOfTheRealLayoutRunsTheirActions) {
    std::vector<std::string> ran;
    views->ShowBasicPopup([&] { ran.push_back("ok"); }, [&] { ran.push_back("cancel"); }, "Retry?");
    TapPath(Popup("UIBasicPopup", "OkButton"));
    EXPECT_EQ(ran, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(views->GetCount(), 0);
    views->ShowBasicPopup([&] { ran.push_back("ok"); }, [&] { ran.push_back("cancel"); }, "Retry?");
    TapPath(Popup("UIBasicPopup", "CancelButton"));
    // The list is kept from the first popup, so it also shows that neither tap ran the other
    // button's action and that the first action did not run again.
    EXPECT_EQ(ran, (std::vector<std::string>{"ok", "cancel"}));
    EXPECT_FALSE(views->GetRegistered<UIBasicPopup>()->gameObject().activeSelf());
}

TEST_F(PopupFlowTest, TheAdCoinOfferPaysAfterARewardedVideo) {
    platform::Platform::UseFakes();
    auto* sdk = dynamic_cast<platform::FakeAdSdk*>(&platform::Platform::Ads());
    ASSERT_NE(sdk, nullptr);
    sdk->loadSeconds = 0.1;
    sdk->playSeconds = 0.5;
    game.UseAds()->Init();
    Idle(20);
    ASSERT_TRUE(Advertising::Instance()->IsRewardVideoLoaded());
    const int64_t reward = tables.GetCommon(CommonId::PopupAdCoin);
    ASSERT_GT(reward, 0);
    views->ShowAdCoinPopup();
    auto* popup = views->GetRegistered<UIAdCoinPopup>();
    EXPECT_EQ(popup->subMessage->text(), UtilLocal::Get(1031, {reward}));
    TapPath(Popup("UIAdCoinPopup", "OkButton"));
    EXPECT_EQ(views->GetCount(), 0) << "the offer closes at once";
    EXPECT_EQ(user.userInfo.coin(), 50) << "and pays when the video reports back";
    Idle(60);
    EXPECT_EQ(user.userInfo.coin(), 50 + reward);
    EXPECT_EQ(saves, 1);
    ASSERT_FALSE(UIToast::ShownLog().empty());
    EXPECT_EQ(UIToast::ShownLog().back()["message"], UtilLocal::Get(2031, {UtilLocal::Get(1008) + " " + std::to_string(reward)}));
    Idle(120);
    EXPECT_EQ(views->topCoin->coin(), 50 + reward) << "the counter counts up";
}

TEST_F(PopupFlowTest, AVideoClosedEarlyPaysNothingAndSaysSo) {
    platform::Platform::UseFakes();
    auto* sdk = dynamic_cast<platform::FakeAdSdk*>(&platform::Platform::Ads());
    sdk->loadSeconds = 0.1;
    sdk->playSeconds = 0.5;
    // The video loads and starts as usual but is closed before its end, so the popup flow is the
    // same up to the report.
    sdk->SetMode(platform::FakeAdSdk::Mode::Close);
    game.UseAds()->Init();
    Idle(20);
    views->ShowAdCoinPopup();
    TapPath(Popup("UIAdCoinPopup", "OkButton"));
    Idle(60);
    EXPECT_EQ(user.userInfo.coin(), 50);
    EXPECT_EQ(saves, 0);
    // Fatal, because back() on an empty log is undefined.
    ASSERT_FALSE(UIToast::ShownLog().empty());
    EXPECT_EQ(UIToast::ShownLog().back()["message"], UtilLocal::Get(2002));
}

TEST_F(PopupFlowTest, WithoutAReadyVideoTheOfferShowsTheErrorToast) {
    platform::Platform::UseFakes();
    auto* sdk = dynamic_cast<platform::FakeAdSdk*>(&platform::Platform::Ads());
    sdk->SetMode(platform::FakeAdSdk::Mode::NoFill);
    game.UseAds()->Init();
    Idle(20);
    views->ShowAdCoinPopup();
    TapPath(Popup("UIAdCoinPopup", "OkButton"));
    ASSERT_FALSE(UIToast::ShownLog().empty());
    EXPECT_EQ(UIToast::ShownLog().back()["message"], UtilLocal::Get(Advertising::RewardVideoErrorKey()));
    EXPECT_EQ(user.userInfo.coin(), 50);
}

}  // namespace
