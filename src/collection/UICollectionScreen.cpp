#include "src/collection/UICollectionScreen.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UILayout.h"
#include "src/app/GameContext.h"
#include "src/app/IAppController.h"
#include "src/local/LocalManager.h"
#include "src/local/UtilLocal.h"
#include "src/services/RewardedVideo.h"
#include "src/ui/UITopCoin.h"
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
    if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 0.0f;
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
        scroll->StopMovement();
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
    if (!templ || !parent) return nullptr;
    engine::Object* row = engine::Object::Instantiate(*templ, parent);
    row->SetName(name);
    row->SetActive(true);
    if (LocalManager::HasInstance()) LocalManager::Instance()->ChangeFontIfLoaded(row);
    return row;
}

// ---- paying ---------------------------------------------------------------------------------

bool UICollectionScreen::TakeCoins(int64_t price) {
    User& user = Player();
    if (user.userInfo.coin() < price) {
        Context().Views().ShowAdCoinPopup();
        return false;
    }
    user.userInfo.SetCoin(user.userInfo.coin() - price);
    return true;
}

void UICollectionScreen::WatchVideoFor(const std::string& tag, std::function<void()> onReward) {
    RewardedVideo::Offer offer;
    offer.tag = tag;
    offer.owner = LifeToken();
    offer.then = [onReward = std::move(onReward)](bool rewarded) {
        if (rewarded) onReward();
    };
    RewardedVideo::Show(Context(), std::move(offer));
}

void UICollectionScreen::Changed(bool coinsMoved) {
    Context().App().SaveAppLocalData();
    if (coinsMoved)
        if (UITopCoin* coin = Context().Views().topCoin.get()) coin->RefreshCoin(0.0f);
    UpdateUIAll();
}

// ---- fades ----------------------------------------------------------------------------------

void UICollectionScreen::SetCoinAlpha(float v) const {
    if (!HasContext() || !Context().views) return;
    if (UITopCoin* coin = Context().views->topCoin.get()) coin->SetLerp(v);
}

void UICollectionScreen::FadeIn() {
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(false);
    m_ChangeTweener.Kill();
    if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 0.0f;
    engine::Ref<UICollectionScreen> self(this);
    m_ChangeTweener = engine::TweenFloat(0.0f, 1.0f, 1.5f, [self](float v) {
        UICollectionScreen* s = self.get();
        if (!s) return;
        if (engine::CanvasGroup* g = s->canvasGroup.get()) g->alpha = v;
        // The screen takes taps from the middle of its fade-in.
        if (auto* r = s->graphicRaycaster.get(); r && v >= 0.5f && !r->enabled()) r->SetEnabled(true);
        s->SetCoinAlpha(v);
    }).SetOwner(LifeToken());
}

void UICollectionScreen::FadeOut() {
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(false);
    m_ChangeTweener.Kill();
    if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 1.0f;
    engine::Ref<UICollectionScreen> self(this);
    m_ChangeTweener = engine::TweenFloat(1.0f, 0.0f, 0.5f, [self](float v) {
        UICollectionScreen* s = self.get();
        if (!s) return;
        if (engine::CanvasGroup* g = s->canvasGroup.get()) g->alpha = v;
        s->SetCoinAlpha(v);
    }).OnComplete([self] {
        if (UICollectionScreen* s = self.get()) s->gameObject().SetActive(false);
    }).SetOwner(LifeToken());
}
