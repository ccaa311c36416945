#pragma once
// What the card screen and the music screen share: a full screen over the blurred land with a
// scrolling list of rows, one per record of its table, copied from a row template at the first
// show and kept for the run; a fade-in of 1.5 s that takes taps from its middle and a fade-out of
// 0.5 s, both carrying the coin counter's global alpha; and the two ways of paying for an item,
// coins (the ad-coin offer when they are short, nothing taken) and rewarded videos (toast 2002
// when one is closed early, the advertising error toast when none is ready).
//
// A view of the view stack for the whole run, opened from the side menu. It reaches the game only
// through its context; every change to the player record is saved at once.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "src/ui/UIView.h"

namespace engine {
class CanvasGroup;
class GraphicRaycaster;
class Object;
}
class User;

class UICollectionScreen : public UIView {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
    engine::Ref<engine::Object> scrollItemTemplate;     // one row, inactive, copied once per record
    engine::Ref<engine::Object> scrollParent;           // the list's content; rows in table order

    void ShowView() override;                           // rows at the first show, the blur, the fade-in
    void HideView() override;                           // fade-out, then inactive
    void OnCloseClick();                                // off the stack, "se_exit"
    virtual void UpdateUIAll() = 0;                     // every row, in list order

    bool isFirst() const { return m_IsFirst; }          // the rows have been built

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;

    virtual void BuildRows() = 0;                       // one row per table record, in table order
    engine::Object* CopyRow(const std::string& name);   // a new row under scrollParent, active, in the language's fonts; null without a template
    User& Player() const;                               // the player record as it is now (a cloud load may replace it)

    // Takes price coins when the player has them and returns true; otherwise opens the ad-coin
    // offer, takes nothing and returns false.
    bool TakeCoins(int64_t price);
    // A rewarded video for tag: onReward runs on the frame after a video that paid. A video closed
    // early shows toast 2002; with none ready, the advertising error toast shows and nothing runs.
    void WatchVideoFor(const std::string& tag, std::function<void()> onReward);
    // After every change: the save, the coin counter at once (when coins moved) and the rows.
    void Changed(bool coinsMoved);

private:
    bool m_IsFirst = false;
    engine::Tween m_ChangeTweener;

    void FadeIn();
    void FadeOut();
    void SetCoinAlpha(float v) const;
};
