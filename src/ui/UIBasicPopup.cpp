/*
 * LoadFields binds the four labels from the layout; Create then stores both actions, settles the
 * button titles, shows or hides the second line and logs the outcome.
 */
#include "src/ui/UIBasicPopup.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Text.h"
#include "src/local/UtilLocal.h"

void UIBasicPopup::Create(std::function<void()> ok, std::function<void()> cancel, const std::string& main, const std::string& sub,
                          const std::string& okTitle, const std::string& cancelTitle) {
    SetActions(std::move(ok), std::move(cancel));
    SetLabel(mainMessage, main);
    SetLabel(okButtonTitle, okTitle.empty() ? UtilLocal::Get(1042) : okTitle);
    SetLabel(cancelButtonTitle, cancelTitle.empty() ? UtilLocal::Get(1043) : cancelTitle);
    if (subMessage) {
        // Set on each Create, so the line returns when a popup hidden with an empty sub is filled
        // again; the old text is left in the hidden label.
        subMessage->gameObject().SetActive(!sub.empty());
        if (!sub.empty()) subMessage->SetText(sub);
    }
    // The titles are read back from the labels, since an empty argument has been replaced by a
    // default text by now.
    LogShown({{"main", main}, {"sub", sub}, {"ok", LabelText(okButtonTitle)}, {"cancel", LabelText(cancelButtonTitle)}});
}

void UIBasicPopup::LoadFields(const engine::SceneReader& reader) {
    UIPopupView::LoadFields(reader);
    engine::ReadComponentField(reader, "mainMessage", mainMessage);
    engine::ReadComponentField(reader, "subMessage", subMessage);
    engine::ReadComponentField(reader, "okButtonTitle", okButtonTitle);
    engine::ReadComponentField(reader, "cancelButtonTitle", cancelButtonTitle);
}

SHARDLANDS_REGISTER_COMPONENT(UIBasicPopup)
