#pragma once
// The standard one-button popup: a main text, an optional second line and an OK button with the
// default title of key 1042. The press runs the action once and closes the popup; any other way
// of closing it (the back key) runs the action through the dismissal step.
#include <functional>
#include <string>

#include "src/ui/UIPopupView.h"

class UIBasicOneButtonPopup : public UIActionPopup {
    SHARDLANDS_COMPONENT(UIBasicOneButtonPopup)
public:
    engine::Ref<engine::Text> mainMessage, subMessage, okButtonTitle;

    void Create(std::function<void()> ok, const std::string& main, const std::string& sub = "", const std::string& okTitle = "");  // empty title: key 1042

    void LoadFields(const engine::SceneReader& reader) override;
};
