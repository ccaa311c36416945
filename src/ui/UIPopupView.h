#pragma once
// The common behaviour of the standard popups (two-button, one-button, ad-coin and the two
// attendance popups): showing activates the popup, replays its panel's entrance animations and
// switches the background blur on; hiding deactivates it and switches the blur off. A popup takes
// its texts and actions in its own Create right after the push, and closes itself through the
// view stack. It keeps what it shows now and the log of what every popup showed, for the script
// driver's `state`.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "src/ui/UIView.h"

namespace engine {
class Text;
}

class UIPopupView : public UIView {
public:
    static constexpr const char* kTypeName = "UIPopupView";
    engine::Ref<engine::Object> panel;        // the element whose entrance animations play on show (none: the popup itself)

    void ShowView() override;                 // activate, animate in, blur on
    void HideView() override;                 // deactivate, blur off

    static constexpr size_t kShownLogSize = 256;   // what `state` shows: the latest popups only
    const nlohmann::json& shown() const { return m_Shown; }  // what this popup shows: {"view", texts...}
    static const nlohmann::json& ShownLog();  // the popups shown since start, in order, the latest kShownLogSize: {"view", texts...}
    static nlohmann::json OpenPopups();       // the popups open now, bottom first, each as shown()
    static void ClearShownLog();

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    // Removes this popup from the stack after a button press. When the press ran an action the
    // dismissal step sees the flag and calls nothing, even if that action re-opened this same
    // popup with new actions; a press that ran nothing leaves the dismissal step to decide.
    void CloseByButton(bool actionRan);
    bool closingByButton() const { return m_ClosingByButton; }
    void LogShown(nlohmann::json texts);      // shown() = {"view": TypeName(), ...texts}, added to the log
    static void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text);
    static std::string LabelText(const engine::Ref<engine::Text>& label);

private:
    void SetBackBlur(bool active);          // the controller's blur behind popups, through the context
    bool m_ClosingByButton = false;
    nlohmann::json m_Shown = nullptr;
};

// A popup with an OK action and, for two-button popups, a cancel action. A press runs its action
// once and closes the popup; both actions are forgotten before it runs, so an action that opens
// this popup again keeps the new ones it gave. Any other way of closing (the back key) is the
// dismissal step: cancel when both are set, else OK. One-button popups leave cancel empty.
class UIActionPopup : public UIPopupView {
public:
    std::function<void()> OnOk, OnCancel;

    void OnOKClick();                  // runs OK (then forgets both actions) and closes
    void OnCancelClick();              // runs cancel (then forgets both actions) and closes
    void RemoveView() override;        // the dismissal step
    bool PressDefaultButton() override;   // Enter: OK

protected:
    void SetActions(std::function<void()> ok, std::function<void()> cancel = nullptr);
    void RegisterHandlers(engine::HandlerTable& handlers) override;   // "OnOKClick", "OnCancelClick"

private:
    void RunAndClose(std::function<void()> UIActionPopup::*action);
};
