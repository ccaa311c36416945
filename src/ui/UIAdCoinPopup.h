#pragma once
// The offer of coins for a rewarded video: key 1030 as the main text and key 1031 with the amount
// as the second line, with watch (OK) and close (cancel) buttons. Actions and dismissal as the
// two-button popup. Opened through UIViewManager::ShowAdCoinPopup.
#include <cstdint>
#include <functional>

#include "src/ui/UIPopupView.h"

class UIAdCoinPopup : public UIPopupView {
    SHARDLANDS_COMPONENT(UIAdCoinPopup)
public:
    engine::Ref<engine::Text> mainMessage, subMessage;
    std::function<void()> OnOk, OnCancel;

    void Create(std::function<void()> ok, std::function<void()> cancel, int64_t coin);   // texts 1030 and 1031 with the amount
    void OnOKClick();                  // runs OK (then forgets both actions) and closes
    void OnCancelClick();              // runs cancel (then forgets both actions) and closes
    void RemoveView() override;        // the dismissal step: cancel when both are set, else OK

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;
};
