/*
 * Stores the OK action and writes the amount, formatted by GetComma, to both the label and the
 * log. Nothing is registered here, because the two derived popups are the registered types.
 */
#include "src/ui/UIAttendancePopup.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Text.h"
#include "src/ui/UtilString.h"

void UIAttendancePopup::Create(std::function<void()> ok, int64_t coin) {
    SetActions(std::move(ok));
    SetLabel(reward, UtilString::GetComma(coin));
    LogShown({{"reward", UtilString::GetComma(coin)}});
}

void UIAttendancePopup::LoadFields(const engine::SceneReader& reader) {
    UIPopupView::LoadFields(reader);
    engine::ReadComponentField(reader, "reward", reward);
}

