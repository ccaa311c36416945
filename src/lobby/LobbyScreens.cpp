/*
 * Reaches screens through the view manager's singleton and fades a plain story line in and out.
 * The loading calls work as a pair: the push hands over the land id and starts the fade-in, and
 * one of the two end calls later starts the closing sequence. No state is kept here, so each call
 * looks the view up again. The toast calls hand over to a UIScriptToast when the object has one
 * and otherwise tween its canvas group.
 */
#include "src/lobby/LobbyScreens.h"

#include <cstring>

#include "engine/scene/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/game/UIGame.h"
#include "src/lobby/UILandChangeLoading.h"
#include "src/ui/UIViewManager.h"
#include "src/ui/UIScriptToast.h"

UIView* LobbyScreens::FindOpen(const std::string& typeName) {
    if (!UIViewManager::HasInstance()) return nullptr;
    // Skips null entries and compares the class name as text, so the first match in the manager's
    // order wins.
    for (UIView* v : UIViewManager::Instance()->ActiveViews())
        if (v && typeName == v->TypeName()) return v;
    return nullptr;
}

UIView* LobbyScreens::PushByName(const std::string& typeName) {
    UIViewManager* views = UIViewManager::Instance();
    UIView* view = views->GetRegisteredByName(typeName);
    return view ? views->PushView(view) : nullptr;
}

bool LobbyScreens::IsGameOpen() { return UIViewManager::Instance()->Find<UIGame>() != nullptr; }

void LobbyScreens::PushLandChangeLoading(int landId) {
    // The message must be an object with an integer "land_id", or the loading view's ShowView
    // leaves its texts as they were.
    auto message = std::make_shared<ViewMessage>(ViewMessage::object());
    (*message)["land_id"] = landId;
    if (auto* loading = UIViewManager::Instance()->PushView<UILandChangeLoading>(message)) loading->StartLoading();
}

bool LobbyScreens::IsLandChangeLoadingOpen() { return UIViewManager::Instance()->Find<UILandChangeLoading>() != nullptr; }

void LobbyScreens::EndLandChangeLoading() {
    UIView* front = UIViewManager::Instance()->GetFrontView();
    // The cast relies on the name check just before it; with another view in front nothing
    // happens.
    if (front && std::strcmp(front->TypeName(), UILandChangeLoading::kTypeName) == 0) static_cast<UILandChangeLoading*>(front)->EndLoading();
}

// Unlike EndLandChangeLoading, this also works when another view lies over the loading view.
void LobbyScreens::EndLandChangeLoadingSoon() {
    if (auto* loading = UIViewManager::Instance()->Find<UILandChangeLoading>()) loading->EndLoading();
}

void LobbyScreens::ShowScriptToast(engine::Object* toast, const std::string& text) {
    if (!toast) return;
    if (auto* t = toast->GetComponent<UIScriptToast>()) {
        t->Show(text);
        return;
    }
    // A plain story line: the text fades in.
    if (auto* label = toast->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
    toast->SetActive(true);
    if (auto* group = toast->GetComponent<engine::CanvasGroup>()) {
        engine::Ref<engine::CanvasGroup> ref(group);
        // Stops a fade-out still running on this group, which would otherwise fight the new fade
        // over alpha.
        engine::KillTweens(group);
        group->alpha = 0.0f;
        engine::TweenFloat(0.0f, 1.0f, 2.0f, [ref](float v) {
            if (auto* g = ref.get()) g->alpha = v;
        }).SetEase(engine::Ease::Linear).SetTarget(group).SetOwner(group->LifeToken());
    }
}

void LobbyScreens::HideScriptToast(engine::Object* toast) {
    if (!toast) return;
    if (auto* t = toast->GetComponent<UIScriptToast>()) {
        t->Hide();
        return;
    }
    auto* group = toast->GetComponent<engine::CanvasGroup>();
    if (!group) {
        toast->SetActive(false);
        return;
    }
    engine::Ref<engine::CanvasGroup> ref(group);
    engine::Ref<engine::Object> obj(toast);
    engine::KillTweens(group);
    // Starts from the present alpha, so hiding halfway through the fade-in, at 0.4 say, goes from
    // 0.4 to 0 without a jump. The object is switched off only at the end, as doing it sooner
    // would cut the fade.
    engine::TweenFloat(group->alpha, 0.0f, 1.5f, [ref](float v) {
        if (auto* g = ref.get()) g->alpha = v;
    }).OnComplete([obj] {
        if (auto* o = obj.get()) o->SetActive(false);
    }).SetTarget(group).SetOwner(group->LifeToken());
}
