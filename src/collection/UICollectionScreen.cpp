#include "src/collection/UICollectionScreen.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UILayout.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/local/LocalManager.h"
#include "src/local/UtilLocal.h"
#include "src/ui/RewardedVideo.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewFade.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

void UICollectionScreen::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    reader.ComponentRef("canvasGroup", canvasGroup);
    reader.ComponentRef("graphicRaycaster", graphicRaycaster);
    reader.ObjectRef("scrollItemTemplate", scrollItemTemplate);
    reader.ObjectRef("scrollParent", scrollParent);
}

void UICollectionScreen::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnCloseClick", [this] { OnCloseClick(); });
}

User& UICollectionScreen::Player() const { return Context().App().user(); }

void UICollectionScreen::ShowView() {
    gameObject().SetActive(true);
    // Start transparent, so that the rows are built and laid out before the fade makes them
    // visible.
    if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 0.0f;
    // Despite its name, m_IsFirst is false until the rows exist and true from then on, so
    // BuildRows runs once and rows are not duplicated on later shows.
    if (!m_IsFirst) {
        BuildRows();
        m_IsFirst = true;
    } else {
        UpdateUIAll();   // the rows as they are, written again: a cloud load may have replaced the record
    }
    // The list opens at its top. Rows built inside a tap (the side menu's) come after this frame's
    // layout pass: lay them out now, or the scroll view measures an empty list and flies off.
    engine::UILayout::LayoutSubtree(gameObject());
    if (auto* scroll = gameObject().GetComponentInChildren<engine::ScrollRect>(true)) {
        // Ends any movement left from the last time the list was open, which could otherwise carry
        // it away from the top set next.
        scroll->StopMovement();
        // In Unity-style scroll views 1 is the top and 0 the bottom.
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
    Context().App().SetActiveBlurMainCamera(true, 1.0f, 1.0f);
    FadeIn();
}

void UICollectionScreen::HideView() { FadeOut(); }

void UICollectionScreen::OnCloseClick() {
    Context().Views().RemoveView(this);
    Context().PlayOneShot("se_exit", 1.0f);
}

engine::Object* UICollectionScreen::CopyRow(const std::string& name) {
    engine::Object* templ = scrollItemTemplate.get();
    engine::Object* parent = scrollParent.get();
    // Callers must check for null: without a template or a parent no row is made.
    if (!templ || !parent) return nullptr;
    engine::Object* row = engine::Object::Instantiate(*templ, parent);
    row->SetName(name);
    // The template is inactive and so is its copy until this call.
    row->SetActive(true);
    if (LocalManager::HasInstance()) LocalManager::Instance()->ChangeFontIfLoaded(row);
    return row;
}

// ---- paying ---------------------------------------------------------------------------------

bool UICollectionScreen::TakeCoins(int64_t price) {
    User& user = Player();
    // A price equal to the balance is accepted: 500 coins against a price of 500 leaves 0, while
    // 499 opens the offer and stays 499.
    if (user.userInfo.coin() < price) {
        Context().Views().ShowAdCoinPopup();
        return false;
    }
    // Only the record in memory changes here; the caller must finish with Changed(true) to save it
    // and update the counter.
    user.userInfo.SetCoin(user.userInfo.coin() - price);
    return true;
}

void UICollectionScreen::WatchVideoFor(const std::string& tag, std::function<void()> onReward) {
    RewardedVideo::Offer offer;
    offer.tag = tag;
    // The callbacks passed in capture the screen, so the offer carries the screen's LifeToken as
    // its owner.
    offer.owner = LifeToken();
    offer.then = [onReward = std::move(onReward)](bool rewarded) {
        if (rewarded) onReward();
    };
    RewardedVideo::Show(Context(), std::move(offer));
}

// Call this after the record has its final values, since the save, the counter and the rows all
// read it as it stands.
void UICollectionScreen::Changed(bool coinsMoved) {
    Context().App().SaveAppLocalData();
    if (coinsMoved)
        if (UITopCoin* coin = Context().Views().topCoin.get()) coin->RefreshCoin(0.0f);
    UpdateUIAll();
}

// ---- fades ----------------------------------------------------------------------------------

void UICollectionScreen::SetCoinAlpha(float v) const {
    // A fade step without a context or view stack leaves the counter alone.
    if (!HasContext() || !Context().views) return;
    if (UITopCoin* coin = Context().views->topCoin.get()) coin->SetLerp(v);
}

void UICollectionScreen::FadeIn() {
    // The screen takes taps from the middle of its fade-in; the coin counter fades with it.
    UIViewFade::FadeIn(m_ChangeTweener, *this, canvasGroup, graphicRaycaster,
                       {.seconds = 1.5f, .inputAt = 0.5f, .onStep = [this](float v) { SetCoinAlpha(v); }});
}

void UICollectionScreen::FadeOut() {
    UIViewFade::FadeOut(m_ChangeTweener, *this, canvasGroup, graphicRaycaster,
                        {.seconds = 0.5f, .onStep = [this](float v) { SetCoinAlpha(v); }});
}
