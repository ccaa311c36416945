/*
 * LoadFields binds the labels from the layout, then Create stores the action, fills the labels and
 * logs what is shown.
 */
#include "src/ui/UIBasicOneButtonPopup.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Text.h"
#include "src/local/UtilLocal.h"

void UIBasicOneButtonPopup::Create(std::function<void()> ok, const std::string& main, const std::string& sub,
                                   const std::string& okTitle) {
    SetActions(std::move(ok));
    SetLabel(mainMessage, main);
    SetLabel(okButtonTitle, okTitle.empty() ? UtilLocal::Get(1042) : okTitle);
    // The second line is optional in the layout as well as in the call. Its object is switched on
    // again for a non-empty text, so an earlier Create with an empty one leaves no trace.
    if (subMessage) {
        subMessage->gameObject().SetActive(!sub.empty());
        if (!sub.empty()) subMessage->SetText(sub);
    }
    LogShown({{"main", main}, {"sub", sub}, {"ok", LabelText(okButtonTitle)}});
}

void UIBasicOneButtonPopup::LoadFields(const engine::SceneReader& reader) {
    UIPopupView::LoadFields(reader);
    engine::ReadComponentField(reader, "mainMessage", mainMessage);
    engine::ReadComponentField(reader, "subMessage", subMessage);
    engine::ReadComponentField(reader, "okButtonTitle", okButtonTitle);
}

SHARDLANDS_REGISTER_COMPONENT(UIBasicOneButtonPopup)
