#include "src/app/UIIntroScene.h"

#include <cstring>

#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "src/app/AppManager.h"
#include "src/services/AppStore.h"
#include "src/app/UIShardTitle.h"
#include "src/local/UtilLocal.h"
#include "src/services/ClientVersionChecker.h"
#include "src/ui/UIViewManager.h"
#include "src/services/UtilAnalytics.h"

SHARDLANDS_REGISTER_COMPONENT(UIIntroScene)

void UIIntroScene::LoadFields(const engine::SceneReader& reader) {
    reader.ObjectRef("tapToStart", tapToStart);
    reader.ObjectRef("title", title);
    reader.ObjectRef("shards", shards);
    reader.ComponentRef("canvasGroup", canvasGroup);
}

void UIIntroScene::Start() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->onClick.AddListener([this] { onTouch(); });
    if (engine::Object* p = tapToStart.get()) p->SetActive(false);
    PlayIntroAnimation();
    StartRoutine(CoTapToStart());                                          // 1
    versionChecker = gameObject().GetComponent<ClientVersionChecker>();    // 2
    if (!versionChecker) versionChecker = gameObject().AddComponent<ClientVersionChecker>();
    // The answer may arrive after this screen is destroyed, so the callback holds a Ref and tests
    // it instead of capturing this.
    engine::Ref<UIIntroScene> self(this);
    versionChecker->check([self](bool update) {
        if (UIIntroScene* intro = self.get()) intro->m_IsUpdate = update;
    });
}

void UIIntroScene::PlayIntroAnimation() {
    // The title's shards fly in and line up into the word; the loose shards around it drift from
    // afar into their places, one after another.
    if (engine::Object* t = title.get())
        if (auto* word = t->GetComponent<UIShardTitle>()) word->Play();
    if (engine::Object* s = shards.get()) {
        int k = 0;
        for (auto& child : s->children()) {
            auto* rt = engine::RectTransform::Of(*child);
            if (!rt) continue;
            const glm::vec2 rest = rt->anchoredPosition;
            // A child resting at (100, 50) starts at (260, -70): both coordinates times 2.6, then
            // 200 off y.
            const glm::vec2 from = rest * 2.6f + glm::vec2(0, -200);
            engine::Ref<engine::RectTransform> ref(rt);
            // Placed at its start point right away, so the shard waits out its delay there and not
            // at its rest position.
            rt->SetAnchoredPosition(from);
            engine::TweenVector2(from, rest, 2.4f, [ref](const glm::vec2& p) {
                if (auto* r = ref.get()) r->SetAnchoredPosition(p);
            }).SetDelay(0.15f * static_cast<float>(k++)).SetEase(engine::Ease::OutQuart).SetOwner(rt->LifeToken());
            // k was already raised by the move above, so the first child turns from 160 degrees
            // after 0.15 s, while its move has no delay.
            engine::DOLocalRotate(child->transform(), glm::vec3(0, 0, 0), 2.4f).From(glm::vec3(0, 0, 120.0f + 40.0f * k)).SetDelay(0.15f * k);
        }
    }
}

engine::Routine UIIntroScene::CoTapToStart() {
    co_await engine::Wait(kPromptDelay);
    UtilAnalytics::IntroAnimEnd();
    engine::Object* prompt = tapToStart.get();
    if (!prompt || isTouched) co_return;
    prompt->SetActive(true);
    if (m_IsUpdate && app) ShowUpdatePopup();
    auto* group = prompt->GetComponent<engine::CanvasGroup>();
    if (!group) co_return;
    engine::Ref<engine::CanvasGroup> ref(group);
    auto write = [ref](float v) {
        if (auto* g = ref.get()) g->alpha = v;
    };
    group->alpha = 0.0f;
    engine::TweenFloat(0.0f, 1.0f, 1.5f, write).SetEase(engine::Ease::OutQuad).SetTarget(group).SetOwner(group->LifeToken());
    co_await engine::Wait(1.0f);
    // Breathes between full and 0.3 for as long as it is shown.
    engine::TweenFloat(group->alpha, 0.3f, 2.0f, write).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(group).SetOwner(group->LifeToken());
}

void UIIntroScene::ShowUpdatePopup() {
    // A newer version is in the store: offer its page (cancel does nothing). The start screen is a
    // canvas of its own over the game's; it steps under it while the popup is open, or the popup
    // would open unseen behind it.
    AppManager* controller = app.get();
    if (!controller) return;
    engine::Canvas* canvas = gameObject().GetComponent<engine::Canvas>();
    const int sortOrder = canvas ? canvas->sortOrder : 0;
    if (canvas) canvas->sortOrder = -1;
    engine::Ref<engine::Canvas> ref(canvas);
    auto restore = [ref, sortOrder] {
        if (engine::Canvas* c = ref.get()) c->sortOrder = sortOrder;
    };
    if (ClientVersionChecker* checker = versionChecker.get()) checker->MarkAnnounced();   // seen: not offered again
    controller->context().Views().ShowBasicPopup(
        [restore] {
            restore();
            AppStore::OpenStorePage();
        },
        restore, UtilLocal::Get(2009));
}

void UIIntroScene::onTouch() {
    // Later taps stop here; otherwise a second closing routine would run and hand over to the
    // controller twice.
    if (isTouched) return;
    isTouched = true;
    if (engine::Object* p = tapToStart.get()) p->SetActive(false);
    SetTrigger("IntroEnd");
    UtilAnalytics::IntroTouchStart();
}

void UIIntroScene::SetTrigger(const char* trigger) {
    // Compares the text, not the pointer; any other name is ignored and not counted.
    if (std::strcmp(trigger, "IntroEnd") != 0) return;
    ++m_IntroEndTriggers;
    StartRoutine(CoClose());
}

engine::Routine UIIntroScene::CoClose() {
    // The closing animation: the shards fly apart and the screen fades, then the game moves on.
    if (engine::Object* s = shards.get())
        for (auto& child : s->children()) engine::DOScale(child->transform(), 0.0f, kClosingSeconds).SetEase(engine::Ease::InBack);
    if (engine::CanvasGroup* g = canvasGroup.get()) {
        engine::Ref<engine::CanvasGroup> ref(g);
        engine::TweenFloat(g->alpha, 0.0f, kClosingSeconds, [ref](float v) {
            if (auto* c = ref.get()) c->alpha = v;
        }).SetOwner(g->LifeToken());
    }
    // The hand-over hangs on this wait and not on the tweens, so it comes even when the layout has
    // no shards or canvas group.
    co_await engine::Wait(kClosingSeconds);
    onLoadScene();
}

void UIIntroScene::onLoadScene() {
    if (AppManager* controller = app.get()) controller->GotoAppStart();
}
