#pragma once
// The standard two-button popup: a main text, an optional second line, OK and cancel buttons with
// default titles (keys 1042 and 1043). Create stores both actions; a button press runs its action
// once and closes the popup; closing it any other way (the back key) is the dismissal step: the
// cancel action when both are set, else the OK action. A registered view of the UI layout.
#include <functional>
#include <string>

#include "src/ui/UIPopupView.h"

class UIBasicPopup : public UIPopupView {
    SHARDLANDS_COMPONENT(UIBasicPopup)
public:
    engine::Ref<engine::Text> mainMessage, subMessage, okButtonTitle, cancelButtonTitle;
    std::function<void()> OnOk, OnCancel;

    void Create(std::function<void()> ok, std::function<void()> cancel, const std::string& main, const std::string& sub = "",
                const std::string& okTitle = "", const std::string& cancelTitle = "");   // actions and texts; empty titles: keys 1042, 1043; empty sub: hidden
    void OnOKClick();                  // runs OK (then forgets both actions) and closes
    void OnCancelClick();              // runs cancel (then forgets both actions) and closes
    void RemoveView() override;        // the dismissal step: cancel when both are set, else OK

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;
};
