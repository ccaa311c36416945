#pragma once
// The standard two-button popup: a main text, an optional second line, OK and cancel buttons with
// default titles (keys 1042 and 1043). Create stores both actions; a button press runs its action
// once and closes the popup; closing it any other way (the back key) is the dismissal step: the
// cancel action when both are set, else the OK action. A registered view of the UI layout.
#include <functional>
#include <string>

#include "src/ui/UIPopupView.h"

class UIBasicPopup : public UIActionPopup {
    SHARDLANDS_COMPONENT(UIBasicPopup)
public:
    engine::Ref<engine::Text> mainMessage, subMessage, okButtonTitle, cancelButtonTitle;

    void Create(std::function<void()> ok, std::function<void()> cancel, const std::string& main, const std::string& sub = "",
                const std::string& okTitle = "", const std::string& cancelTitle = "");   // actions and texts; empty titles: keys 1042, 1043; empty sub: hidden

    void LoadFields(const engine::SceneReader& reader) override;
};
