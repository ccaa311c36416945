#include "src/ui/UIViewManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentField.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/data/TableManager.h"
#include "src/local/UtilLocal.h"
#include "src/ui/RewardedVideo.h"
#include "src/ui/UIAdCoinPopup.h"
#include "src/ui/UIBasicOneButtonPopup.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UIBasicToast.h"
#include "src/ui/UIIndicator.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UITopToast.h"
#include "src/ui/UITouchIcon.h"
#include "src/user/User.h"

// Reaches the views registered so far; RegisterView hands the context to later ones, so the two
// calls work in either order.
void UIViewManager::SetContext(GameContext* context) {
    m_Context = context;
    for (const auto& r : m_RegisteredViews)
        if (UIView* view = r.get()) view->SetContext(context);
    if (topCoin) topCoin->SetContext(context);
}

void UIViewManager::Init() {
    // The shared overlays and popups of this object draw over every screen of the canvas.
    if (gameObject().parent()) transform().SetAsLastSibling();
    if (topCoin && m_Context) topCoin->SetContext(m_Context);
    // The size is read on each pass and an index is used, so an InitView that registers another
    // view neither breaks the loop nor leaves the newcomer out.
    for (size_t i = 0; i < m_RegisteredViews.size(); ++i) {
        UIView* view = m_RegisteredViews[i].get();
        if (!view) continue;
        // Context first, then handlers, then InitView, which may already call Context().
        if (m_Context) view->SetContext(m_Context);
        view->BindHandlers();
        view->InitView();
    }
}

void UIViewManager::RegisterView(UIView* view) {
    if (!view) return;
    // A view already listed is ignored, so Init doesn't set it up twice.
    for (const auto& r : m_RegisteredViews)
        if (r.get() == view) return;
    m_RegisteredViews.emplace_back(view);
    if (m_Context) view->SetContext(m_Context);
}

// Returns how many views were new: a tree of three views, one of them already registered, gives 2.
int UIViewManager::RegisterViewsIn(engine::Object& root) {
    const size_t before = m_RegisteredViews.size();
    for (UIView* view : root.GetComponentsInChildren<UIView>(true)) RegisterView(view);
    return static_cast<int>(m_RegisteredViews.size() - before);
}

UIView* UIViewManager::GetRegistered(const std::type_info& viewClass) const {
    // typeid compares the exact runtime class, so asking for a base class doesn't find a view
    // derived from it.
    for (const auto& r : m_RegisteredViews)
        if (UIView* v = r.get(); v && typeid(*v) == viewClass) return v;
    return nullptr;
}

UIView* UIViewManager::GetRegisteredByName(const std::string& typeName) const {
    for (const auto& r : m_RegisteredViews)
        if (UIView* v = r.get(); v && typeName == v->TypeName()) return v;
    return nullptr;
}

// Matches like GetRegistered, but among the open views only, starting from the bottom of the
// stack.
UIView* UIViewManager::Find(const std::type_info& viewClass) const {
    for (const auto& r : m_ActiveViews)
        if (UIView* v = r.get(); v && typeid(*v) == viewClass) return v;
    return nullptr;
}

UIView* UIViewManager::FindByName(const std::string& typeName) const {
    for (const auto& r : m_ActiveViews)
        if (UIView* v = r.get(); v && typeName == v->TypeName()) return v;
    return nullptr;
}

// Null for an empty stack, and also when the top entry's view is gone, which is why callers that
// change the stack purge it first.
UIView* UIViewManager::GetFrontView() const { return m_ActiveViews.empty() ? nullptr : m_ActiveViews.back().get(); }

std::vector<UIView*> UIViewManager::ActiveViews() const {
    std::vector<UIView*> out;
    for (const auto& r : m_ActiveViews)
        if (UIView* v = r.get()) out.push_back(v);
    return out;
}

UIView* UIViewManager::PushView(const std::type_info& viewClass, ViewMessagePtr message, UIView::ReturnCallback callback) {
    // A class that isn't registered gives null here, which the overload below turns into a null
    // result.
    return PushView(GetRegistered(viewClass), std::move(message), std::move(callback));
}

UIView* UIViewManager::PushView(UIView* view, ViewMessagePtr message, UIView::ReturnCallback callback) {
    CheckNullController();
    if (!view) return nullptr;
    if (UIView* front = GetFrontView()) {
        // The new view's option decides which step the covered view gets; the covered view's own
        // option plays no part.
        if (view->RenderOption() == UIView::ViewRenderOption::Opaque) front->HideView();
        else front->HideTransparentView();
    }
    m_ActiveViews.emplace_back(view);
    // The callback and message are in place before ShowView, so the view can read its in-message
    // there. Both replace those of the previous opening.
    view->RetCallback = std::move(callback);
    view->SetInMessage(std::move(message));
    view->ShowView();
    if (OnFrontViewChanged) OnFrontViewChanged();
    return view;
}

UIView* UIViewManager::PushViewByName(const std::string& typeName, ViewMessagePtr message, UIView::ReturnCallback callback) {
    UIView* view = GetRegisteredByName(typeName);
    return view ? PushView(view, std::move(message), std::move(callback)) : nullptr;
}

bool UIViewManager::IsFront(const std::string& typeName) const {
    UIView* front = GetFrontView();
    return front && typeName == front->TypeName();
}

bool UIViewManager::RemoveView(UIView* view) {
    if (m_ActiveViews.empty()) return false;
    CheckNullController();
    if (!view) return false;
    // HideView, the callback or RemoveView may destroy the view. This reference then turns null,
    // and the raw pointer is used only after checking it.
    engine::Ref<UIView> keep(view);
    auto it = std::find_if(m_ActiveViews.begin(), m_ActiveViews.end(), [view](const engine::Ref<UIView>& r) { return r.get() == view; });
    // Off the stack before the steps run, so a callback that asks for the front view gets the one
    // below.
    if (it != m_ActiveViews.end()) m_ActiveViews.erase(it);
    view->HideView();
    if (keep && view->RetCallback) {
        // Taken out before the call: a callback that pushes this view again gives it a new one.
        UIView::ReturnCallback callback = std::move(view->RetCallback);
        view->RetCallback = nullptr;
        callback(view->OutMessage());
        if (keep) view->OutMessage() = ViewMessage::object();
    }
    if (keep) view->RemoveView();
    // The steps above may have destroyed other views as well, so the stack is purged before the
    // next front is chosen.
    CheckNullController();
    // If the callback pushed a view, that view is now the front and is shown a second time:
    // removing B from [A, B] while its callback pushes C calls C's ShowView twice. This is why
    // ShowView must bear repeating.
    if (UIView* front = GetFrontView()) front->ShowView();
    if (OnFrontViewChanged) OnFrontViewChanged();
    return true;
}

bool UIViewManager::BackView() {
    // The last open view can't be backed out of. False also means that the front view refuses the
    // back button.
    if (m_ActiveViews.size() <= 1) return false;
    UIView* front = GetFrontView();
    if (front && front->IsBackButton()) return RemoveView(front);
    return false;
}

// Moves a view to the top or opens it there: SetFront(A) turns [A, B, C] into [B, C, A], and an
// opaque A hides C first. Unlike PushView, it leaves the view's message and return callback as
// they were.
void UIViewManager::SetFront(UIView* view) {
    if (!view) return;
    std::erase_if(m_ActiveViews, [view](const engine::Ref<UIView>& r) { return r.get() == view; });
    if (!m_ActiveViews.empty() && view->RenderOption() == UIView::ViewRenderOption::Opaque)
        if (UIView* front = GetFrontView()) front->HideView();
    m_ActiveViews.emplace_back(view);
    view->ShowView();
}

void UIViewManager::RemoveAll() {
    // RemoveView changes the stack, so the loop walks a copy from the top down, skipping views
    // destroyed on the way. Each removal shows the view below before that one is removed in turn.
    const std::vector<engine::Ref<UIView>> snapshot = m_ActiveViews;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (UIView* view = it->get()) RemoveView(view);
    // Drops whatever the return callbacks pushed in the meantime.
    m_ActiveViews.clear();
}

void UIViewManager::UpdateActiveViewAll() {
    // A ShowView may push or remove views, so the loop runs over a copy. Hidden views are skipped
    // and refresh when they are uncovered.
    const std::vector<engine::Ref<UIView>> snapshot = m_ActiveViews;
    for (const auto& r : snapshot)
        if (UIView* view = r.get(); view && view->gameObject().activeInHierarchy()) view->ShowView();
}

void UIViewManager::CheckNullController() {
    // Runs backwards, so an erase doesn't shift the entries still to be checked. Testing before
    // the decrement ends the unsigned index at 0 and copes with an empty stack.
    for (size_t i = m_ActiveViews.size(); i-- > 0;)
        if (!m_ActiveViews[i].get() || m_ActiveViews[i]->gameObject().isDestroying()) m_ActiveViews.erase(m_ActiveViews.begin() + static_cast<long>(i));
}

void UIViewManager::DestroyView(UIView* view) {
    // The stack isn't touched here; the next CheckNullController drops the entry.
    if (view) engine::Object::Destroy(&view->gameObject());
}

void UIViewManager::ShowBasicPopup(std::function<void()> ok, std::function<void()> cancel, const std::string& mainMessage,
                                   const std::string& subMessage, const std::string& okTitle, const std::string& cancelTitle) {
    // PushView runs ShowView before Create fills in the texts and callbacks, so the popup's
    // ShowView can't count on them.
    if (auto* popup = PushView<UIBasicPopup>())
        popup->Create(std::move(ok), std::move(cancel), mainMessage, subMessage, okTitle, cancelTitle);
}

void UIViewManager::ShowBasicOneButtonPopup(std::function<void()> ok, const std::string& mainMessage, const std::string& subMessage,
                                            const std::string& okTitle) {
    if (auto* popup = PushView<UIBasicOneButtonPopup>()) popup->Create(std::move(ok), mainMessage, subMessage, okTitle);
}

void UIViewManager::ShowAdCoinPopup() {
    if (!m_Context) {
        engine::Log::Error("ad-coin popup: the view stack has no game context");
        return;
    }
    // Read once, so the amount given to the popup is the same one the payout returns.
    const int64_t reward = m_Context->Tables().GetCommon(CommonId::PopupAdCoin);
    GameContext* context = m_Context;
    auto ok = [context, reward] {
        RewardedVideo::Offer offer;
        offer.tag = "gold_popup";
        offer.payout = [reward](User&) { return reward; };
        offer.coinToast = true;
        offer.refreshCoinDelay = 0.0f;
        RewardedVideo::Show(*context, std::move(offer));
    };
    if (auto* popup = PushView<UIAdCoinPopup>()) popup->Create(ok, [] {}, reward);
    m_Context->PlayOneShot("popup_negative", 1.0f);
}

void UIViewManager::ShowTopToast(const std::string& message) {
    // A missing widget leaves the message in the log instead of losing it.
    if (topToast) topToast->Show(message);
    else engine::Log::Warning("no top toast for: " + message);
}

void UIViewManager::ShowBasicToast(const std::string& message) {
    if (basicToast) basicToast->Show(message);
    else engine::Log::Warning("no toast for: " + message);
}

void UIViewManager::ShowIndicator() {
    if (indicator) indicator->Show();
}

void UIViewManager::HideIndicator() {
    if (indicator) indicator->Hide();
}

void UIViewManager::LoadFields(const engine::SceneReader& reader) {
    engine::ReadComponentField(reader, "canvas", m_Canvas);
    engine::ReadComponentField(reader, "indicator", indicator);
    engine::ReadComponentField(reader, "topToast", topToast);
    engine::ReadComponentField(reader, "topCoin", topCoin);
    engine::ReadComponentField(reader, "basicToast", basicToast);
    engine::ReadComponentField(reader, "touchIcon", touchIcon);
    reader.ObjectRef("captureLogo", captureLogo);
    // Every view below this object is registered once the tree exists, in hierarchy order.
    if (reader.Has("viewsRoot"))
        reader.ObjectRef("viewsRoot", [this](engine::Object* root) {
            if (root) RegisterViewsIn(*root);
        });
}
SHARDLANDS_REGISTER_COMPONENT(UIViewManager)

UIViewManager* UIViewManager::Running() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().scenes().FindObjectOfType<UIViewManager>() : nullptr;
}
