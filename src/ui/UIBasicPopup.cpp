#include "src/ui/UIBasicPopup.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/Text.h"
#include "src/local/UtilLocal.h"

void UIBasicPopup::Create(std::function<void()> ok, std::function<void()> cancel, const std::string& main, const std::string& sub,
                          const std::string& okTitle, const std::string& cancelTitle) {
    OnOk = std::move(ok);
    OnCancel = std::move(cancel);
    SetLabel(mainMessage, main);
    SetLabel(okButtonTitle, okTitle.empty() ? UtilLocal::Get(1042) : okTitle);
    SetLabel(cancelButtonTitle, cancelTitle.empty() ? UtilLocal::Get(1043) : cancelTitle);
    if (subMessage) {
        subMessage->gameObject().SetActive(!sub.empty());
        if (!sub.empty()) subMessage->SetText(sub);
    }
    LogShown({{"main", main}, {"sub", sub}, {"ok", LabelText(okButtonTitle)}, {"cancel", LabelText(cancelButtonTitle)}});
}

void UIBasicPopup::OnOKClick() {
    bool ran = false;
    // Forget both actions before running one, so that an action that opens this popup again
    // keeps the new actions it gave.
    if (auto ok = std::move(OnOk)) {
        OnOk = nullptr;
        OnCancel = nullptr;
        ran = true;
        ok();
    }
    CloseByButton(ran);
}

void UIBasicPopup::OnCancelClick() {
    bool ran = false;
    if (auto cancel = std::move(OnCancel)) {
        OnOk = nullptr;
        OnCancel = nullptr;
        ran = true;
        cancel();
    }
    CloseByButton(ran);
}

void UIBasicPopup::RemoveView() {
    if (closingByButton()) return;
    auto ok = std::move(OnOk);
    auto cancel = std::move(OnCancel);
    OnOk = nullptr;
    OnCancel = nullptr;
    if (ok && cancel) cancel();
    else if (ok) ok();
}

void UIBasicPopup::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnOKClick", [this] { OnOKClick(); });
    handlers.Bind("OnCancelClick", [this] { OnCancelClick(); });
}

void UIBasicPopup::LoadFields(const engine::SceneReader& reader) {
    UIPopupView::LoadFields(reader);
    engine::ReadComponentField(reader, "mainMessage", mainMessage);
    engine::ReadComponentField(reader, "subMessage", subMessage);
    engine::ReadComponentField(reader, "okButtonTitle", okButtonTitle);
    engine::ReadComponentField(reader, "cancelButtonTitle", cancelButtonTitle);
}

SHARDLANDS_REGISTER_COMPONENT(UIBasicPopup)
