#pragma once
// The offer of coins for a rewarded video: key 1030 as the main text and key 1031 with the amount
// as the second line, with watch (OK) and close (cancel) buttons. Actions and dismissal as the
// two-button popup. Opened through UIViewManager::ShowAdCoinPopup.
#include <cstdint>
#include <functional>

#include "src/ui/UIPopupView.h"

class UIAdCoinPopup : public UIActionPopup {
    SHARDLANDS_COMPONENT(UIAdCoinPopup)
public:
    engine::Ref<engine::Text> mainMessage, subMessage;

    void Create(std::function<void()> ok, std::function<void()> cancel, int64_t coin);   // texts 1030 and 1031 with the amount

    void LoadFields(const engine::SceneReader& reader) override;
};
