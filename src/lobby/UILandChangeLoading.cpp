#include "src/lobby/UILandChangeLoading.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/ui/GameContext.h"
#include "src/data/TableManager.h"
#include "src/local/UtilLocal.h"
#include "src/ui/UIViewManager.h"

SHARDLANDS_REGISTER_COMPONENT(UILandChangeLoading)

namespace {
void FadeGroup(const engine::Ref<engine::CanvasGroup>& group, float from, float to, float seconds) {
    engine::CanvasGroup* g = group.get();
    if (!g) return;
    // A fade-out may begin while the fade-in still runs; stopping the old tween leaves one writer
    // of alpha.
    engine::KillTweens(g);
    g->alpha = from;
    engine::Ref<engine::CanvasGroup> ref(g);
    engine::TweenFloat(from, to, seconds, [ref](float v) {
        if (auto* c = ref.get()) c->alpha = v;
    }).SetEase(engine::Ease::OutQuad).SetTarget(g).SetOwner(g->LifeToken());
}
}  // namespace

void UILandChangeLoading::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    reader.ComponentRef("landName", landName);
    reader.ComponentRef("landDesc", landDesc);
    reader.ComponentRef("canvasGroupBg", canvasGroupBg);
    reader.ComponentRef("canvasGroupText", canvasGroupText);
}

void UILandChangeLoading::ShowView() {
    SetIsBackButton(false);
    const ViewMessagePtr& in = InMessage();
    // With a missing or malformed id, or an unknown land below, the texts keep what they showed
    // before.
    if (!in || !in->is_object() || !in->contains("land_id") || !(*in)["land_id"].is_number_integer()) return;
    auto land = Context().Tables().GetLand((*in)["land_id"].get<int>());
    if (!land) return;
    if (engine::Text* t = landName.get()) t->SetText(UtilLocal::Get(land->landName));
    if (engine::Text* t = landDesc.get()) t->SetText(UtilLocal::Get(land->landDesc));
}

void UILandChangeLoading::StartLoading() {
    gameObject().SetActive(true);
    FadeGroup(canvasGroupBg, 0.0f, 1.0f, 1.0f);
    FadeGroup(canvasGroupText, 0.0f, 1.0f, 1.0f);
}

void UILandChangeLoading::EndLoading() { StartRoutine(CoEndLoading()); }

engine::Routine UILandChangeLoading::CoEndLoading() {
    co_await engine::Wait(2.0f);
    // Fades from the present alpha to avoid a jump. The 1.0 for a missing group has no effect,
    // since FadeGroup returns on null.
    FadeGroup(canvasGroupBg, canvasGroupBg ? canvasGroupBg->alpha : 1.0f, 0.0f, 1.0f);
    FadeGroup(canvasGroupText, canvasGroupText ? canvasGroupText->alpha : 1.0f, 0.0f, 1.0f);
    // Leaves the stack as the fade begins, 2 s after EndLoading, yet stays visible until about 3
    // s.
    Context().Views().RemoveView(this);
    // Matches the fade's length; switching the object off sooner would cut it short.
    co_await engine::Wait(1.0f);
    gameObject().SetActive(false);
    co_await engine::NextFrame();
}
