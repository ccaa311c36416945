#include "src/ui/UIAdCoinPopup.h"

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/Text.h"
#include "src/local/UtilLocal.h"

void UIAdCoinPopup::Create(std::function<void()> ok, std::function<void()> cancel, int64_t coin) {
    OnOk = std::move(ok);
    OnCancel = std::move(cancel);
    SetLabel(mainMessage, UtilLocal::Get(1030));
    SetLabel(subMessage, UtilLocal::Get(1031, {coin}));
    LogShown({{"main", LabelText(mainMessage)}, {"sub", LabelText(subMessage)}, {"coin", coin}});
}

void UIAdCoinPopup::OnOKClick() {
    bool ran = false;
    if (auto ok = std::move(OnOk)) {
        OnOk = nullptr;
        OnCancel = nullptr;
        ran = true;
        ok();
    }
    CloseByButton(ran);
}

void UIAdCoinPopup::OnCancelClick() {
    bool ran = false;
    if (auto cancel = std::move(OnCancel)) {
        OnOk = nullptr;
        OnCancel = nullptr;
        ran = true;
        cancel();
    }
    CloseByButton(ran);
}

void UIAdCoinPopup::RemoveView() {
    if (closingByButton()) return;
    auto ok = std::move(OnOk);
    auto cancel = std::move(OnCancel);
    OnOk = nullptr;
    OnCancel = nullptr;
    if (ok && cancel) cancel();
    else if (ok) ok();
}

void UIAdCoinPopup::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnOKClick", [this] { OnOKClick(); });
    handlers.Bind("OnCancelClick", [this] { OnCancelClick(); });
}

void UIAdCoinPopup::LoadFields(const engine::SceneReader& reader) {
    UIPopupView::LoadFields(reader);
    engine::ReadComponentField(reader, "mainMessage", mainMessage);
    engine::ReadComponentField(reader, "subMessage", subMessage);
}

SHARDLANDS_REGISTER_COMPONENT(UIAdCoinPopup)
