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
#include "src/ui/UIIndicator.h"
#include "src/ui/UIToast.h"
#include "src/ui/UITopToast.h"
#include "src/ui/UIViewManager.h"
#include "ui/support/ScreenTestKit.h"

class PopupFixture : public EngineFixture {
protected:
    UIViewManager* views = nullptr;
    UIBasicPopup* basic = nullptr;
    UIBasicOneButtonPopup* oneButton = nullptr;
    UIAdCoinPopup* adCoin = nullptr;
    UIAttendanceNextPopup* attendanceNext = nullptr;
    UIBasicToast* toast = nullptr;
    UITopToast* topToast = nullptr;
    UIIndicator* indicator = nullptr;
    std::vector<std::string> ran;   // the actions that ran, in order
    TestGame game;                  // the context the views get; game.app records blur and saves

    void SetUp() override {
        EngineFixture::SetUp();
        screentest::BeginScreenTest();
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
        const screentest::StandardPopups standard = screentest::AddStandardPopups(*root, *views);
        basic = standard.basic;
        oneButton = standard.oneButton;
        adCoin = standard.adCoin;
        toast = standard.toast;
        topToast = standard.topToast;
        attendanceNext = screentest::MakePopup<UIAttendanceNextPopup>(root, "AttendanceNextPopup");
        attendanceNext->reward = screentest::Label(attendanceNext, "Reward");
        views->RegisterViewsIn(*root);
        game.Attach(views);
        views->Init();

        engine::Object* busy = engine::Object::Create("Indicator", root);
        indicator = busy->AddComponent<UIIndicator>();
        indicator->canvasGroup = busy->AddComponent<engine::CanvasGroup>();
        busy->SetActive(false);
        views->indicator = indicator;
        views->PushView<LobbyLikeView>();
    }
    void TearDown() override {
        screentest::EndScreenTest();
        EngineFixture::TearDown();
    }

    class LobbyLikeView : public UIView {
        SHARDLANDS_COMPONENT(LobbyLikeView)
    };

    // The callback holds its own copy of the name but only a pointer to the fixture, so it must
    // not run after the fixture is gone.
    std::function<void()> Action(const std::string& name) {
        return [this, name] { ran.push_back(name); };
    }
};
