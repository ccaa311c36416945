#include <gtest/gtest.h>

#include <memory>

#include "app/support/TestGame.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "platform/Platform.h"
#include "platform/notify/INotifications.h"
#include "src/menu/UIMoreGames.h"
#include "src/ui/UIViewManager.h"

namespace {

class PopupLobbyStandIn : public UIView {
    SHARDLANDS_COMPONENT(PopupLobbyStandIn)
};

class MoreGamesTest : public EngineFixture {
protected:
    TestGame game;
    UIViewManager* views = nullptr;
    UIMoreGames* popup = nullptr;
    platform::FakeNotifications* notifications = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::TweenManager::Main().KillAll();
        auto fake = std::make_unique<platform::FakeNotifications>();
        notifications = fake.get();
        platform::Platform::SetNotifications(std::move(fake));
        engine::Object* root = engine::Object::Create("UI");
        views = root->AddComponent<UIViewManager>();
        engine::Object::Create("Lobby", root)->AddComponent<PopupLobbyStandIn>();
        engine::Object* o = engine::Object::Create("MoreGames", root);
        popup = o->AddComponent<UIMoreGames>();
        popup->SetRenderOption(UIView::ViewRenderOption::Transparent);
        popup->canvasGroup = o->AddComponent<engine::CanvasGroup>();
        popup->graphicRaycaster = o->AddComponent<engine::GraphicRaycaster>();
        o->SetActive(false);
        views->RegisterViewsIn(*root);
        game.Attach(views);
        views->Init();
        views->PushView<PopupLobbyStandIn>();
    }
    void TearDown() override {
        engine::TweenManager::Main().KillAll();
        platform::Platform::UseFakes();
        EngineFixture::TearDown();
    }
};

TEST_F(MoreGamesTest, FadesInOverEightTenthsOfASecondAndTakesTouchesOnlyThen) {
    views->PushView(popup);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_TRUE(popup->isRequest());
    EXPECT_EQ(popup->canvasGroup->alpha, 0.0f);
    Seconds(0.4);
    EXPECT_NEAR(popup->canvasGroup->alpha, 0.5f, 0.02f) << "linear";
    EXPECT_FALSE(popup->graphicRaycaster->enabled());
    Seconds(0.45);
    EXPECT_EQ(popup->canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(popup->graphicRaycaster->enabled());
}

TEST_F(MoreGamesTest, CloseCancelsEveryNotificationAndFadesOut) {
    notifications->Schedule({1, "Your daily gift is ready!", "", "", "", 3600});
    views->PushView(popup);
    Seconds(1.0);
    popup->OnCloseClick();
    EXPECT_TRUE(notifications->scheduled.empty());
    EXPECT_EQ(notifications->cancelCalls, 1);
    EXPECT_EQ(views->GetFrontView()->TypeName(), std::string("PopupLobbyStandIn"));
    EXPECT_FALSE(popup->graphicRaycaster->enabled());
    Seconds(0.2);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_NEAR(popup->canvasGroup->alpha, 0.5f, 0.05f);
    Seconds(0.25);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_TRUE(game.app.calls.empty()) << "closing neither quits nor schedules";
}

TEST_F(MoreGamesTest, QuitSchedulesTheReminderFirstAndThenEndsTheGame) {
    views->PushView(popup);
    Seconds(1.0);
    popup->OnQuitApplication();
    EXPECT_EQ(game.app.calls, (std::vector<std::string>{"SendLocalPush", "QuitApplication"}));
    EXPECT_EQ(notifications->cancelCalls, 0);
}

}  // namespace
