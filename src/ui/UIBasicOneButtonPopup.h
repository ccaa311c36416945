#pragma once
// The standard one-button popup: a main text, an optional second line and an OK button with the
// default title of key 1042. The press runs the action once and closes the popup; any other way
// of closing it (the back key) runs the action through the dismissal step.
#include <functional>
#include <string>

#include "src/ui/UIPopupView.h"

class UIBasicOneButtonPopup : public UIPopupView {
    SHARDLANDS_COMPONENT(UIBasicOneButtonPopup)
public:
    engine::Ref<engine::Text> mainMessage, subMessage, okButtonTitle;
    std::function<void()> OnOk;

    void Create(std::function<void()> ok, const std::string& main, const std::string& sub = "", const std::string& okTitle = "");  // empty title: key 1042
    void OnOKClick();                  // runs OK (then forgets it) and closes
    void RemoveView() override;        // the dismissal step: OK if it is set

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;
};
