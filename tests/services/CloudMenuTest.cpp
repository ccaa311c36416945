#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/support/TestGame.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "platform/Platform.h"
#include "platform/games/IGameServices.h"
#include "src/menu/UISideMenu.h"
#include "src/services/GameServicesManager.h"
#include "src/ui/UIIndicator.h"
#include "src/ui/UIToast.h"
#include "src/user/UserSave.h"
#include "ui/support/ScreenTestKit.h"

namespace {

class CloudLobbyStandIn : public UIView {
    SHARDLANDS_COMPONENT(CloudLobbyStandIn)
};

// A controller whose record replacement can be told to fail, as a text the game cannot read does.
struct CloudController : BasicAppController {
    bool refuseText = false;
    void SetUserData(const std::string& text) override {
        if (refuseText) throw std::runtime_error("refused");
        BasicAppController::SetUserData(text);
    }
};

class CloudMenuTest : public EngineFixture {
protected:
    CloudController app;
    TestGame game;
    UIViewManager* views = nullptr;
    UISideMenu* menu = nullptr;
    screentest::StandardPopups popups;
    platform::FakeGameServices* services = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        screentest::BeginScreenTest();
        auto fake = std::make_unique<platform::FakeGameServices>();
        services = fake.get();
        platform::Platform::SetGameServices(std::move(fake));
        LocalManager* local = LocalManager::Instance();
        local->SetCurLanguage(LocalManager::Language::En);
        local->SetStrings({{{"Idx", 2014}, {"En", "Load?"}}, {{"Idx", 2017}, {"En", "Loaded"}},
                           {{"Idx", 2018}, {"En", "Cannot load"}}, {{"Idx", 2019}, {"En", "Replaced. {0}"}}});

        engine::Object* root = engine::Object::Create("UI");
        views = root->AddComponent<UIViewManager>();
        engine::Object::Create("Lobby", root)->AddComponent<CloudLobbyStandIn>();
        engine::Object* o = engine::Object::Create("SideMenu", root);
        o->AddComponent<engine::RectTransform>();
        menu = o->AddComponent<UISideMenu>();
        menu->SetRenderOption(UIView::ViewRenderOption::Transparent);
        o->SetActive(false);
        popups = screentest::AddStandardPopups(*root, *views);
        engine::Object* busy = engine::Object::Create("Indicator", root);
        views->indicator = busy->AddComponent<UIIndicator>();
        views->indicator->canvasGroup = busy->AddComponent<engine::CanvasGroup>();
        busy->SetActive(false);
        views->RegisterViewsIn(*root);
        game.context.app = &app;
        game.context.games = GameServicesManager::Instance();
        game.Attach(views);
        views->Init();
        views->PushView<CloudLobbyStandIn>();
        views->PushView(menu);
        Seconds(0.5);
        app.user().userInfo.SetCoin(20);
    }
    void TearDown() override {
        GameServicesManager::ForceDestroy();
        screentest::EndScreenTest();
        EngineFixture::TearDown();
    }
    // A slot that holds a record with these coins, uploaded at a known time.
    void PutRecord(std::int64_t coins) {
        User other;
        other.userInfo.SetCoin(coins);
        services->PutSlot(GameServicesManager::GetSaveFileName(),
                          {UserSave::GetUserData(other), {"2021-03-03 09:05:00", 1000}});
    }
    std::string LastToast() const {
        const auto& log = UIToast::ShownLog();
        return log.empty() ? std::string() : log.back().value("message", "");
    }
};

TEST_F(CloudMenuTest, ConfirmingTheLoadReplacesTheRecordAndSavesIt) {
    PutRecord(900);
    menu->OnLoadClick();
    Seconds(0.2);
    ASSERT_EQ(views->GetFrontView(), popups.basic);
    EXPECT_EQ(popups.basic->subMessage->text(), "Replaced. 2021-03-03 09:05:00");
    popups.basic->OnOKClick();
    EXPECT_EQ(app.user().userInfo.coin(), 900);
    EXPECT_EQ(app.saves, 1);
    EXPECT_EQ(LastToast(), "Loaded");
}

// Closing the confirmation without OK, by its cancel button or by the back key, must never load:
// a popup that had only an OK action would run it on either.
TEST_F(CloudMenuTest, CancelAndTheBackKeyOnTheConfirmationLeaveTheRecord) {
    PutRecord(900);
    for (const char* how : {"cancel", "back"}) {
        SCOPED_TRACE(how);
        menu->OnLoadClick();
        Seconds(0.2);
        ASSERT_EQ(views->GetFrontView(), popups.basic);
        if (std::string(how) == "cancel") popups.basic->OnCancelClick();
        else views->BackView();
        Seconds(0.2);
        EXPECT_NE(views->GetFrontView(), popups.basic);
        EXPECT_EQ(app.user().userInfo.coin(), 20);
        EXPECT_EQ(app.saves, 0);
    }
}

TEST_F(CloudMenuTest, ARecordTheControllerRefusesStaysAsItWasAndThePlayerIsTold) {
    PutRecord(900);
    menu->OnLoadClick();
    Seconds(0.2);
    ASSERT_EQ(views->GetFrontView(), popups.basic);
    app.refuseText = true;
    popups.basic->OnOKClick();
    EXPECT_EQ(app.user().userInfo.coin(), 20);
    EXPECT_EQ(app.saves, 0);
    EXPECT_TRUE(app.loadedLands.empty());
    EXPECT_EQ(LastToast(), "Cannot load");
}

TEST_F(CloudMenuTest, TheIndicatorIsUpWhileTheServicesWorkAndDownAfter) {
    PutRecord(900);
    menu->OnLoadClick();
    EXPECT_TRUE(views->indicator->gameObject().activeSelf());
    Frames(1);   // signed in
    Frames(1);   // downloaded
    Seconds(0.5);
    EXPECT_FALSE(views->indicator->gameObject().activeSelf());
    EXPECT_EQ(views->GetFrontView(), popups.basic);
}

}  // namespace
