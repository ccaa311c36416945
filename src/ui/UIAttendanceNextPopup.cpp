#include "src/ui/UIAttendanceNextPopup.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/Text.h"
#include "src/ui/UtilString.h"

void UIAttendanceNextPopup::Create(std::function<void()> ok, int64_t coin) {
    OnOk = std::move(ok);
    SetLabel(reward, UtilString::GetComma(coin));
    LogShown({{"reward", UtilString::GetComma(coin)}});
}

void UIAttendanceNextPopup::OnOKClick() {
    bool ran = false;
    if (auto ok = std::move(OnOk)) {
        OnOk = nullptr;
        ran = true;
        ok();
    }
    CloseByButton(ran);
}

void UIAttendanceNextPopup::RemoveView() {
    if (closingByButton()) return;
    auto ok = std::move(OnOk);
    OnOk = nullptr;
    if (ok) ok();
}

void UIAttendanceNextPopup::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnOKClick", [this] { OnOKClick(); });
}

void UIAttendanceNextPopup::LoadFields(const engine::SceneReader& reader) {
    UIPopupView::LoadFields(reader);
    engine::ReadComponentField(reader, "reward", reward);
}

SHARDLANDS_REGISTER_COMPONENT(UIAttendanceNextPopup)
