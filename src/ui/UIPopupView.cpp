#include "src/ui/UIPopupView.h"

#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"

#include "engine/app/ScriptDriver.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Text.h"
#include "src/ui/EntranceAnimation.h"
#include "src/ui/UIViewManager.h"

namespace {
// Built on first use, so it exists whichever file's static initialisers run first.
nlohmann::json& Log() {
    static nlohmann::json log = nlohmann::json::array();
    return log;
}

// `state`: "popups", the popups open now with their texts, bottom first.
const bool kReporter = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
    script.AddStateReporter("popups", [] { return UIPopupView::OpenPopups(); });
});
}  // namespace

// Without a context or a controller the call does nothing, and the popup still shows and hides.
void UIPopupView::SetBackBlur(bool active) {
    if (HasContext() && Context().app) Context().app->SetActiveBackUIBlur(active);
}

void UIPopupView::ShowView() {
    gameObject().SetActive(true);
    EntranceAnimation::PlayForward(panel ? panel.get() : &gameObject());
    SetBackBlur(true);
}

void UIPopupView::HideView() {
    gameObject().SetActive(false);
    SetBackBlur(false);
}

const nlohmann::json& UIPopupView::ShownLog() { return Log(); }

nlohmann::json UIPopupView::OpenPopups() {
    nlohmann::json open = nlohmann::json::array();
    if (!UIViewManager::Running()) return open;
    for (UIView* v : UIViewManager::Running()->ActiveViews())
        if (auto* popup = dynamic_cast<UIPopupView*>(v))
            open.push_back(popup->shown().is_null() ? nlohmann::json{{"view", v->TypeName()}} : popup->shown());
    return open;
}

void UIPopupView::ClearShownLog() { Log() = nlohmann::json::array(); }

void UIPopupView::CloseByButton(bool actionRan) {
    // The flag stands only during the removal. It is cleared afterwards so that a later dismissal
    // of the same popup, such as by the back key, runs its action again.
    m_ClosingByButton = actionRan;
    Context().Views().RemoveView(this);
    m_ClosingByButton = false;
}

void UIPopupView::LogShown(nlohmann::json texts) {
    nlohmann::json entry = {{"view", TypeName()}};
    // Keys in texts win over those already there, so a "view" among them would replace the type
    // name.
    entry.update(texts);
    m_Shown = entry;
    Log().push_back(std::move(entry));
    if (Log().size() > kShownLogSize) Log().erase(Log().begin());
}

void UIPopupView::SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

std::string UIPopupView::LabelText(const engine::Ref<engine::Text>& label) { return label ? label->text() : std::string(); }

void UIPopupView::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    reader.ObjectRef("panel", panel);
}

void UIActionPopup::SetActions(std::function<void()> ok, std::function<void()> cancel) {
    OnOk = std::move(ok);
    OnCancel = std::move(cancel);
}

// The member pointer lets both buttons share this code. If the pressed button has no action, the
// other one stays set and the dismissal step decides: a cancel press with only OK set runs OK from
// RemoveView.
void UIActionPopup::RunAndClose(std::function<void()> UIActionPopup::*action) {
    bool ran = false;
    if (auto run = std::move(this->*action)) {
        OnOk = nullptr;
        OnCancel = nullptr;
        ran = true;
        run();
    }
    CloseByButton(ran);
}

void UIActionPopup::OnOKClick() { RunAndClose(&UIActionPopup::OnOk); }

void UIActionPopup::OnCancelClick() { RunAndClose(&UIActionPopup::OnCancel); }

bool UIActionPopup::PressDefaultButton() {
    if (!isActiveAndEnabled()) return false;
    OnOKClick();
    return true;
}

void UIActionPopup::RemoveView() {
    if (closingByButton()) return;
    auto ok = std::move(OnOk);
    auto cancel = std::move(OnCancel);
    // A moved-from std::function is in an unspecified state, so both members are emptied
    // explicitly, and before the call, which may set new actions.
    OnOk = nullptr;
    OnCancel = nullptr;
    if (ok && cancel) cancel();
    else if (ok) ok();
}

void UIActionPopup::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnOKClick", [this] { OnOKClick(); });
    handlers.Bind("OnCancelClick", [this] { OnCancelClick(); });
}
