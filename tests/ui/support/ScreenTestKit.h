#pragma once
// What every screen test builds and resets: the standard popups and toasts made in code (the
// parts of the overlay layout that the screens open), and the process-wide state a screen leaves
// behind (the tweens, the popup and toast logs, the sounds played, the error lines, the platform
// fakes, the singletons and the tables). Header-only, so that every test folder can use it.
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "platform/Platform.h"
#include "src/app/AppManager.h"
#include "src/local/AppSound.h"
#include "src/data/TableManager.h"
#include "src/local/LocalManager.h"
#include "src/services/Advertising.h"
#include "src/ui/UIAdCoinPopup.h"
#include "src/ui/UIBasicOneButtonPopup.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UIBasicToast.h"
#include "src/ui/UIPopupView.h"
#include "src/ui/UIToast.h"
#include "src/ui/UITopToast.h"
#include "src/ui/UIViewManager.h"

namespace screentest {

// A text element below the owner's object, for a popup's or toast's label.
inline engine::Ref<engine::Text> Label(engine::Component* owner, const std::string& name) {
    return engine::Object::Create(name, &owner->gameObject())->AddComponent<engine::Text>();
}

// A popup on an inactive object of its own, drawn over the screen below it.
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

struct StandardPopups {
    UIBasicPopup* basic = nullptr;
    UIBasicOneButtonPopup* oneButton = nullptr;
    UIAdCoinPopup* adCoin = nullptr;
    UIBasicToast* toast = nullptr;
    UITopToast* topToast = nullptr;
};

// The two-button, one-button and ad-coin popups with their labels under root, and the two toasts,
// which are handed to the view stack. The popups are registered with the other views of root
// (views.RegisterViewsIn).
inline StandardPopups AddStandardPopups(engine::Object& root, UIViewManager& views) {
    StandardPopups p;
    p.basic = MakePopup<UIBasicPopup>(&root, "BasicPopup");
    p.basic->mainMessage = Label(p.basic, "Main");
    p.basic->subMessage = Label(p.basic, "Sub");
    p.basic->okButtonTitle = Label(p.basic, "OkTitle");
    p.basic->cancelButtonTitle = Label(p.basic, "CancelTitle");
    p.oneButton = MakePopup<UIBasicOneButtonPopup>(&root, "OneButtonPopup");
    p.oneButton->mainMessage = Label(p.oneButton, "Main");
    p.oneButton->subMessage = Label(p.oneButton, "Sub");
    p.oneButton->okButtonTitle = Label(p.oneButton, "OkTitle");
    p.adCoin = MakePopup<UIAdCoinPopup>(&root, "AdCoinPopup");
    p.adCoin->mainMessage = Label(p.adCoin, "Main");
    p.adCoin->subMessage = Label(p.adCoin, "Sub");
    p.toast = MakeToast<UIBasicToast>(&root, "BasicToast");
    p.topToast = MakeToast<UITopToast>(&root, "TopToast");
    views.basicToast = p.toast;
    views.topToast = p.topToast;
    return p;
}

// The state a test starts from: no tweens, empty popup, toast, sound and error logs, quiet logging
// and the platform's fakes.
inline void BeginScreenTest() {
    engine::Log::SetQuiet(true);
    engine::Log::ClearErrors();
    engine::TweenManager::Main().KillAll();
    UIPopupView::ClearShownLog();
    UIToast::ClearShownLog();
    AppSound::ClearPlayed();
    platform::Platform::UseFakes();
}

// What a test leaves: the tweens stopped, the singletons it made gone (the controller first: its
// objects refer to the others), logging loud again.
inline void EndScreenTest() {
    engine::TweenManager::Main().KillAll();
    Advertising::SetToastHandler(nullptr);
    if (AppManager* app = AppManager::Running()) engine::Object::DestroyImmediate(&app->gameObject());
    Advertising::ForceDestroy();
    LocalManager::ForceDestroy();
    engine::Log::SetQuiet(false);
}

}  // namespace screentest
