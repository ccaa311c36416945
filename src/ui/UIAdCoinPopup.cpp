/*
 * Create stores the two actions, fills both labels from the localised texts and logs the result;
 * LoadFields must have bound the labels from the layout before that.
 */
#include "src/ui/UIAdCoinPopup.h"

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Text.h"
#include "src/local/UtilLocal.h"

void UIAdCoinPopup::Create(std::function<void()> ok, std::function<void()> cancel, int64_t coin) {
    SetActions(std::move(ok), std::move(cancel));
    SetLabel(mainMessage, UtilLocal::Get(1030));
    SetLabel(subMessage, UtilLocal::Get(1031, {coin}));
    // The log takes the texts back from the labels, and the amount as a plain number.
    LogShown({{"main", LabelText(mainMessage)}, {"sub", LabelText(subMessage)}, {"coin", coin}});
}

void UIAdCoinPopup::LoadFields(const engine::SceneReader& reader) {
    UIPopupView::LoadFields(reader);
    engine::ReadComponentField(reader, "mainMessage", mainMessage);
    engine::ReadComponentField(reader, "subMessage", subMessage);
}

SHARDLANDS_REGISTER_COMPONENT(UIAdCoinPopup)
