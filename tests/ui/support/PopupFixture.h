#pragma once
// The standard popups, toasts and indicator built in code under one canvas, with a view manager
// that registers them, a localisation table of the few keys they use, and a list of the actions
// that ran.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "app/support/TestGame.h"
#include "engine/support/EngineFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/local/LocalManager.h"
#include "src/ui/UIAdCoinPopup.h"
#include "src/ui/UIAttendanceNextPopup.h"
#include "src/ui/UIBasicOneButtonPopup.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UIBasicToast.h"
#include "src/ui/UIIndecator.h"
#include "src/ui/UIToast.h"
#include "src/ui/UITopToast.h"
#include "src/ui/UIViewManager.h"

class PopupFixture : public EngineFixture {
protected:
    UIViewManager* views = nullptr;
    UIBasicPopup* basic = nullptr;
    UIBasicOneButtonPopup* oneButton = nullptr;
    UIAdCoinPopup* adCoin = nullptr;
    UIAttendanceNextPopup* attendanceNext = nullptr;
    UIBasicToast* toast = nullptr;
    UITopToast* topToast = nullptr;
    UIIndecator* indicator = nullptr;
    std::vector<std::string> ran;   // the actions that ran, in order
    TestGame game;                  // the context the views get; game.app records blur and saves

    void SetUp() override {
        EngineFixture::SetUp();
        engine::TweenManager::Main().KillAll();
        UIPopupView::ClearShownLog();
        UIToast::ClearShownLog();
        LocalManager* local = LocalManager::Instance();
        local->SetCurLanguage(LocalManager::Language::En);
        local->SetStrings({
            {{"Idx", 1042}, {"En", "OK"}},
            {{"Idx", 1043}, {"En", "Cancel"}},
            {{"Idx", 1030}, {"En", "Watch a video for coins?"}},
            {{"Idx", 1031}, {"En", "You get {0} coins."}},
        });
        engine::Object* root = engine::Object::Create("UI");
        views = root->AddComponent<UIViewManager>();
        engine::Object* base = engine::Object::Create("Base", root);
        base->AddComponent<LobbyLikeView>();
        basic = MakePopup<UIBasicPopup>(root, "BasicPopup");
        basic->mainMessage = Label(basic, "Main");
        basic->subMessage = Label(basic, "Sub");
        basic->okButtonTitle = Label(basic, "OkTitle");
        basic->cancelButtonTitle = Label(basic, "CancelTitle");
        oneButton = MakePopup<UIBasicOneButtonPopup>(root, "OneButtonPopup");
        oneButton->mainMessage = Label(oneButton, "Main");
        oneButton->subMessage = Label(oneButton, "Sub");
        oneButton->okButtonTitle = Label(oneButton, "OkTitle");
        adCoin = MakePopup<UIAdCoinPopup>(root, "AdCoinPopup");
        adCoin->mainMessage = Label(adCoin, "Main");
        adCoin->subMessage = Label(adCoin, "Sub");
        attendanceNext = MakePopup<UIAttendanceNextPopup>(root, "AttendanceNextPopup");
        attendanceNext->reward = Label(attendanceNext, "Reward");
        views->RegisterViewsIn(*root);
        game.Attach(views);
        views->Init();

        toast = MakeToast<UIBasicToast>(root, "BasicToast");
        topToast = MakeToast<UITopToast>(root, "TopToast");
        views->basicToast = toast;
        views->topToast = topToast;
        engine::Object* busy = engine::Object::Create("Indicator", root);
        indicator = busy->AddComponent<UIIndecator>();
        indicator->canvasGroup = busy->AddComponent<engine::CanvasGroup>();
        busy->SetActive(false);
        views->indicator = indicator;
        views->PushView<LobbyLikeView>();
    }
    void TearDown() override {
        engine::TweenManager::Main().KillAll();
        UIViewManager::ForceDestroy();
        LocalManager::ForceDestroy();
        EngineFixture::TearDown();
    }

    class LobbyLikeView : public UIView {
        SHARDLANDS_COMPONENT(LobbyLikeView)
    };

    template <class T>
    T* MakePopup(engine::Object* root, const std::string& name) {
        engine::Object* o = engine::Object::Create(name, root);
        T* popup = o->AddComponent<T>();
        popup->SetRenderOption(UIView::ViewRenderOption::Transparent);
        o->SetActive(false);
        return popup;
    }
    template <class T>
    T* MakeToast(engine::Object* root, const std::string& name) {
        engine::Object* o = engine::Object::Create(name, root);
        T* t = o->AddComponent<T>();
        t->message = Label(t, "Message");
        o->SetActive(false);
        return t;
    }
    static engine::Ref<engine::Text> Label(engine::Component* owner, const std::string& name) {
        return engine::Object::Create(name, &owner->gameObject())->AddComponent<engine::Text>();
    }
    std::function<void()> Action(const std::string& name) {
        return [this, name] { ran.push_back(name); };
    }
};
