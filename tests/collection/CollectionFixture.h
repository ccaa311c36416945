#pragma once
// The card, music and My pictures screens from the game's own layouts under a canvas, on small tables of their
// own, with the real overlay layout (popups, toasts, coin counter), a game context around a small
// controller, the fake ad network, and taps fed through element paths as a finger would.
#include <gtest/gtest.h>

#include <string>

#include "app/support/TestGame.h"
#include "data/support/TestTables.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFixture.h"
#include "engine/ui/UIQuery.h"
#include "platform/Platform.h"
#include "platform/ads/IAdSdk.h"
#include "src/collection/UIBgmCollection.h"
#include "src/collection/UICardCollection.h"
#include "src/local/LocalManager.h"
#include "src/local/AppSound.h"
#include "src/local/SoundManager.h"
#include "src/mypictures/UIMyPictures.h"
#include "src/services/Advertising.h"
#include "src/ui/UIPopupView.h"
#include "src/ui/UIToast.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewManager.h"
#include "src/user/BgmPlayer.h"
#include "src/user/User.h"
#include "ui/support/ScreenTestKit.h"

class CollectionFixture : public UIFixture {
protected:
    testtables::TempTables tables;
    TestGame game;
    User& user = game.app.user();
    UIViewManager* views = nullptr;
    UICardCollection* cards = nullptr;
    UIBgmCollection* bgms = nullptr;
    UIMyPictures* pictures = nullptr;
    platform::FakeAdSdk* sdk = nullptr;

    // Card 1 free, 2 for 1,200 coins, 3 for three videos, 4 for 300 coins; the same for tracks.
    static const char* CardJson() {
        return R"([
  {"id":1,"frontResource":"front_01","backResource":"back_01","getCondition":"Default"},
  {"id":2,"frontResource":"front_02","backResource":"back_02","getCondition":"Gold","getConditionParam":1200},
  {"id":3,"frontResource":"front_03","backResource":"back_03","getCondition":"Ad","getConditionParam":3},
  {"id":4,"frontResource":"front_04","backResource":"back_04","getCondition":"Gold","getConditionParam":300}
])";
    }
    static const char* BgmJson() {
        return R"([
  {"id":1,"resource":"bgm_morning_meadow","getCondition":"Default","bgmString":3201},
  {"id":2,"resource":"bgm_tide_pool","getCondition":"Gold","getConditionParam":1200,"bgmString":3202},
  {"id":3,"resource":"bgm_starlight","getCondition":"Ad","getConditionParam":3,"bgmString":3204},
  {"id":4,"resource":"bgm_lantern_town","getCondition":"Gold","getConditionParam":300,"bgmString":3203}
])";
    }

    void SetUp() override {
        UIFixture::SetUp();
        tables.WriteStandard();
        tables.Write("Card", CardJson());
        tables.Write("Bgm", BgmJson());
        tables.Load();
        game.UseTables(tables.loaded());
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);
        screentest::BeginScreenTest();
        LocalManager* local = LocalManager::Instance();
        local->SetAutoLanguage(false);
        local->SetCurLanguage(LocalManager::Language::En);
        local->Init();

        // A player as the first run leaves them: the free card equipped, the free track playing.
        user.cardCollection.BuyCard(tables.loaded(), 1, 0);
        user.cardCollection.SetEquippedCard(1);
        user.bgmCollection.BuyBgm(tables.loaded(), 1, 0);
        user.bgmCollection.SetPlayingBgmId(1);
        AppSound::Shared().Manager();   // made first: it plugs itself into BgmPlayer (the ad-coin popup's sound would make it later)
        BgmPlayer::SetHandler([this](const std::string& clip, bool /*loop*/) { game.sound.PlayBGM(clip); });

        platform::Platform::UseFakes();
        sdk = dynamic_cast<platform::FakeAdSdk*>(&platform::Platform::Ads());
        ASSERT_NE(sdk, nullptr);
        sdk->loadSeconds = 0.1;
        sdk->playSeconds = 0.5;

        engine::Object* common = engine::LoadObjectFile("Layouts/UICommon", canvasObject);
        ASSERT_NE(common, nullptr);
        for (const char* layout : {"Layouts/UICardCollection", "Layouts/UIBgmCollection", "Layouts/UIMyPictures"}) {
            engine::Object* root = engine::LoadObjectFile(layout, canvasObject);
            ASSERT_NE(root, nullptr) << layout;
        }
        views = UIViewManager::Running();
        views->RegisterViewsIn(*canvasObject);
        cards = views->GetRegistered<UICardCollection>();
        bgms = views->GetRegistered<UIBgmCollection>();
        pictures = views->GetRegistered<UIMyPictures>();
        ASSERT_NE(cards, nullptr);
        ASSERT_NE(bgms, nullptr);
        ASSERT_NE(pictures, nullptr);
        game.Attach(views);
        game.UseAds();
        views->Init();
        game.context.ads->Init();
        Idle(20);   // the first video loads
    }
    void TearDown() override {
        BgmPlayer::SetHandler(nullptr);
        if (SoundManager* sound = AppSound::Shared().manager()) engine::Object::DestroyImmediate(&sound->gameObject());
        screentest::EndScreenTest();
        UIFixture::TearDown();
    }

    void GiveCoins(int64_t coins) {
        user.userInfo.SetCoin(coins);
        views->topCoin->Init(coins);
    }
    // Pushes a screen and lets its fade-in end.
    template <class T>
    T* Open() {
        T* screen = views->PushView<T>();
        Idle(100);
        return screen;
    }
    void TapPath(const std::string& path) {
        Layout();
        auto p = engine::ScreenCenterOf(path);
        ASSERT_TRUE(p.has_value()) << "nothing to tap at " << path;
        Tap(*p);
    }
    static std::string CardRow(int id, const std::string& element) {
        return "/Canvas/UICardCollection/List/Viewport/Content/Card" + std::to_string(id) + "/" + element;
    }
    static std::string BgmRow(int id, const std::string& element) {
        return "/Canvas/UIBgmCollection/List/Viewport/Content/Bgm" + std::to_string(id) + "/" + element;
    }
    static bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }
    template <class T>
    static bool Shown(const engine::Ref<T>& c) { return c && c->gameObject().activeInHierarchy(); }
    std::string LastToast() const { return UIToast::ShownLog().empty() ? "" : UIToast::ShownLog().back()["message"].template get<std::string>(); }
    int Count(const std::string& clip) const { return static_cast<int>(std::count(game.sound.played.begin(), game.sound.played.end(), clip)); }
};
