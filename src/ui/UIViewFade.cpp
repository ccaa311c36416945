/*
 * Builds the alpha fades that screens share. Both directions switch input off, kill the caller's
 * running tween and store the new one in the same variable, tied to the owner's life. The group
 * and the receiver may be null, and every step looks them up again.
 */
#include "src/ui/UIViewFade.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"

void UIViewFade::FadeIn(engine::Tween& tween, engine::Component& owner, engine::Ref<engine::CanvasGroup> group,
                        engine::Ref<engine::GraphicRaycaster> input, In options) {
    if (engine::GraphicRaycaster* r = input.get()) r->SetEnabled(false);
    tween.Kill();
    if (engine::CanvasGroup* g = group.get()) g->alpha = 0.0f;
    const float inputAt = options.inputAt;
    tween = engine::TweenFloat(0.0f, 1.0f, options.seconds,
                               [group, input, inputAt, onStep = std::move(options.onStep),
                                onInput = std::move(options.onInput)](float v) {
                                   if (engine::CanvasGroup* g = group.get()) g->alpha = v;
                                   if (onStep) onStep(v);
                                   // With a linear ease, 1.5 s and inputAt 0.5, the receiver comes
                                   // on at about 0.75 s.
                                   if (v < inputAt) return;
                                   if (engine::GraphicRaycaster* r = input.get(); r && !r->enabled()) r->SetEnabled(true);
                                   if (onInput) onInput();
                               })
                .SetEase(options.ease)
                .SetOwner(owner.LifeToken());
}

void UIViewFade::FadeOut(engine::Tween& tween, engine::Component& owner, engine::Ref<engine::CanvasGroup> group,
                         engine::Ref<engine::GraphicRaycaster> input, Out options) {
    if (engine::GraphicRaycaster* r = input.get()) r->SetEnabled(false);
    tween.Kill();
    float from = 1.0f;
    // A given start value isn't written here; the tween's steps apply it, so a half-finished fade
    // can continue from its current alpha.
    if (options.from) from = *options.from;
    else if (engine::CanvasGroup* g = group.get()) g->alpha = 1.0f;
    tween = engine::TweenFloat(from, 0.0f, options.seconds, [group, onStep = std::move(options.onStep)](float v) {
                if (engine::CanvasGroup* g = group.get()) g->alpha = v;
                if (onStep) onStep(v);
            }).SetEase(options.ease);
    if (options.hideAtEnd) {
        // The raw pointer relies on SetOwner below: the tween falls silent with its owner, so the
        // callback doesn't reach a destroyed object.
        engine::Object* object = &owner.gameObject();
        tween.OnComplete([object] { object->SetActive(false); });
    }
    tween.SetOwner(owner.LifeToken());
}
