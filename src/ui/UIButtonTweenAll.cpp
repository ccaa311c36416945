/*
 * Awake records the resting scale once and both tweens aim at multiples of it, so quick repeated
 * presses cannot compound 1.1 into 1.21. Each handler ends the running tween first, or two would
 * drive the scale together.
 */
#include "src/ui/UIButtonTweenAll.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"

void UIButtonTweenAll::Awake() { m_OriginalScale = transform().localScale(); }

void UIButtonTweenAll::OnPointerDown(engine::PointerEventData&) {
    engine::DOKill(transform());
    engine::DOScale(transform(), m_OriginalScale * 1.1f, 0.1f).SetEase(engine::Ease::Linear);
}

void UIButtonTweenAll::OnPointerUp(engine::PointerEventData&) {
    engine::DOKill(transform());
    engine::DOScale(transform(), m_OriginalScale, 0.1f).SetEase(engine::Ease::Linear);
}

SHARDLANDS_REGISTER_COMPONENT(UIButtonTweenAll)
