/*
 * Works out the normalised scroll position that brings an item's centre onto the centre of the
 * visible window, then sets it at once or tweens towards it. Awake gathers the scroll view, its
 * content and the window, and has to run before the centring calls. Both calls get their goal from
 * TargetFor, which measures in the scroll object's own space.
 */
#include "src/lobby/ScrollRectEnsureVisible.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

SHARDLANDS_REGISTER_COMPONENT(ScrollRectEnsureVisible)

namespace {
// The centre of a rect in world space: its local position moved to the middle of the rect, then
// through the parent.
glm::vec3 WorldCenter(engine::RectTransform& r) {
    // The pivot need not be the middle: with pivot (0, 1) and size (200, 50) the centre lies (100,
    // -25) from the local position.
    const glm::vec2 size = r.size();
    const glm::vec3 local = r.transform().localPosition() +
                            glm::vec3((0.5f - r.pivot.x) * size.x, (0.5f - r.pivot.y) * size.y, 0.0f);
    engine::Transform* parent = r.transform().parent();
    return parent ? parent->TransformPoint(local) : local;
}
}  // namespace

void ScrollRectEnsureVisible::LoadFields(const engine::SceneReader& reader) { reader.ComponentRef("maskTransform", maskTransform); }

void ScrollRectEnsureVisible::Awake() {
    auto* scroll = gameObject().GetComponent<engine::ScrollRect>();
    mScrollRect = engine::Ref<engine::ScrollRect>(scroll);
    mScrollTransform = engine::Ref<engine::RectTransform>(engine::RectTransform::Of(gameObject()));
    if (scroll) mContent = scroll->content;
    // A window set in the scene wins. Otherwise it is the first direct child with a mask, then the
    // viewport, then the scroll object's own rect.
    if (!maskTransform) {
        for (auto& child : gameObject().children())
            if (child->GetComponent<engine::RectMask2D>()) {
                maskTransform = engine::Ref<engine::RectTransform>(engine::RectTransform::Of(*child));
                break;
            }
        if (!maskTransform && scroll && scroll->viewport) maskTransform = scroll->viewport;
        if (!maskTransform) maskTransform = mScrollTransform;
    }
}

glm::vec2 ScrollRectEnsureVisible::TargetFor(engine::RectTransform& item) {
    engine::ScrollRect* scroll = mScrollRect.get();
    engine::RectTransform* self = mScrollTransform.get();
    engine::RectTransform* content = mContent.get();
    engine::RectTransform* mask = maskTransform.get();
    if (!scroll || !self || !content || !mask) return {0.0f, 1.0f};
    const glm::vec3 i = self->transform().InverseTransformPoint(WorldCenter(item));
    const glm::vec3 m = self->transform().InverseTransformPoint(WorldCenter(*mask));
    glm::vec2 d(m.x - i.x, m.y - i.y);
    if (!scroll->horizontal) d.x = 0.0f;
    if (!scroll->vertical) d.y = 0.0f;
    const glm::vec2 cs = content->size(), ss = self->size();
    // The distance becomes a share of the scrollable length. With content 1000 high, a scroll rect
    // of 400 and an item 150 below the window's centre, it is 150 / 600 = 0.25, so position 1
    // becomes 0.75. Equal sizes leave nothing to scroll and give 0 instead of a division by zero.
    const glm::vec2 n((cs.x - ss.x) != 0.0f ? d.x / (cs.x - ss.x) : 0.0f, (cs.y - ss.y) != 0.0f ? d.y / (cs.y - ss.y) : 0.0f);
    glm::vec2 target = scroll->normalizedPosition() - n;
    // Items near the ends cannot be centred without scrolling past the content, so they stop at 0
    // or 1 unless movement is unrestricted.
    if (scroll->movementType != engine::ScrollRect::MovementType::Unrestricted) target = glm::clamp(target, glm::vec2(0.0f), glm::vec2(1.0f));
    return target;
}

void ScrollRectEnsureVisible::CenterOnItem(engine::RectTransform& item) {
    const glm::vec2 target = TargetFor(item);
    if (engine::ScrollRect* scroll = mScrollRect.get()) scroll->SetNormalizedPosition(target);
}

void ScrollRectEnsureVisible::CenterOnItemByAnim(engine::RectTransform& item, float factor) {
    engine::ScrollRect* scroll = mScrollRect.get();
    if (!scroll) return;
    const glm::vec2 target = TargetFor(item);
    const float from = scroll->normalizedPosition().y;
    engine::Ref<engine::ScrollRect> ref(scroll);
    // Scroll tweens are not tracked: a new one does not stop a running one.
    engine::TweenFloat(from, target.y, std::fabs(target.y - from) * factor, [ref, target](float v) {
        if (engine::ScrollRect* s = ref.get()) s->SetNormalizedPosition({target.x, v});
    }).SetEase(engine::Ease::OutQuart).SetOwner(scroll->LifeToken());
}
