#include "src/ui/UIAttendancePopup.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/Text.h"
#include "src/ui/UtilString.h"

void UIAttendancePopup::Create(std::function<void()> ok, int64_t coin) {
    OnOk = std::move(ok);
    SetLabel(reward, UtilString::GetComma(coin));
    LogShown({{"reward", UtilString::GetComma(coin)}});
}

void UIAttendancePopup::OnOKClick() {
    bool ran = false;
    if (auto ok = std::move(OnOk)) {
        OnOk = nullptr;
        ran = true;
        ok();
    }
    CloseByButton(ran);
}

void UIAttendancePopup::RemoveView() {
    if (closingByButton()) return;
    auto ok = std::move(OnOk);
    OnOk = nullptr;
    if (ok) ok();
}

void UIAttendancePopup::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnOKClick", [this] { OnOKClick(); });
}

void UIAttendancePopup::LoadFields(const engine::SceneReader& reader) {
    UIPopupView::LoadFields(reader);
    engine::ReadComponentField(reader, "reward", reward);
}

