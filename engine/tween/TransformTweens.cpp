/*
 * Starts tweens on a Transform by giving the TweenManager a getter and a setter that capture the
 * transform's address. Every shortcut then passes through Bind, directly or by way of Rotate or
 * another overload, which files the tween under the transform and one property and ties it to the
 * transform's life token. Tweens that share a property replace one another when they start,
 * whichever shortcut made them.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/MathUtil.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The getters and setters hold a raw pointer, so the owner token is what ends the tween once the
// transform is gone. A shortcut that skipped this step would also be missed by DOKill and by
// replacement.
Tween Bind(Tween tween, Transform& transform, TransformProperty property) {
    return tween.SetTarget(&transform, static_cast<int>(property)).SetOwner(transform.LifeToken());
}

// From 350 to 10 degrees about one axis, the quaternion branch turns 20 degrees forwards, while
// the Euler branch counts down through 340. From 0 to 360 the quaternion branch shows no turn,
// since both ends are the same rotation. The getter and setter must agree on local or world space,
// so both capture the same flag.
Tween Rotate(Transform& transform, const glm::vec3& endEuler, float duration, bool shortest, bool local,
             TweenManager& manager) {
    Transform* t = &transform;
    Tween tween;
    if (shortest) {
        auto get = [t, local] { return local ? t->localRotation() : t->rotation(); };
        auto set = [t, local](const glm::quat& q) { local ? t->SetLocalRotation(q) : t->SetRotation(q); };
        tween = manager.To<glm::quat>(get, set, QuatFromEuler(endEuler), duration);
    } else {
        auto get = [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); };
        auto set = [t, local](const glm::vec3& e) { local ? t->SetLocalEulerAngles(e) : t->SetEulerAngles(e); };
        tween = manager.To<glm::vec3>(get, set, endEuler, duration);
    }
    return Bind(tween, transform, TransformProperty::Rotation);
}

}  // namespace

Tween DOMove(Transform& transform, const glm::vec3& end, float duration, TweenManager& manager) {
    Transform* t = &transform;
    return Bind(manager.To<glm::vec3>([t] { return t->position(); }, [t](const glm::vec3& p) { t->SetPosition(p); }, end,
                                      duration),
                transform, TransformProperty::Position);
}

Tween DOLocalMove(Transform& transform, const glm::vec3& end, float duration, TweenManager& manager) {
    Transform* t = &transform;
    return Bind(manager.To<glm::vec3>([t] { return t->localPosition(); },
                                      [t](const glm::vec3& p) { t->SetLocalPosition(p); }, end, duration),
                transform, TransformProperty::Position);
}

Tween DOLocalMoveX(Transform& transform, float endX, float duration, TweenManager& manager) {
    Transform* t = &transform;
    // Reads the position afresh at every step and changes only x, so movement of y and z by other
    // code survives. The tween is still filed under Position as a whole: starting DOLocalMoveY on
    // the same transform replaces a running DOLocalMoveX, so use DOLocalMove to move both axes.
    auto set = [t](const float& x) {
        glm::vec3 p = t->localPosition();
        p.x = x;
        t->SetLocalPosition(p);
    };
    return Bind(manager.To<float>([t] { return t->localPosition().x; }, set, endX, duration), transform,
                TransformProperty::Position);
}

Tween DOLocalMoveY(Transform& transform, float endY, float duration, TweenManager& manager) {
    Transform* t = &transform;
    auto set = [t](const float& y) {
        glm::vec3 p = t->localPosition();
        p.y = y;
        t->SetLocalPosition(p);
    };
    return Bind(manager.To<float>([t] { return t->localPosition().y; }, set, endY, duration), transform,
                TransformProperty::Position);
}

Tween DOScale(Transform& transform, const glm::vec3& end, float duration, TweenManager& manager) {
    Transform* t = &transform;
    return Bind(manager.To<glm::vec3>([t] { return t->localScale(); }, [t](const glm::vec3& s) { t->SetLocalScale(s); },
                                      end, duration),
                transform, TransformProperty::Scale);
}

Tween DOScale(Transform& transform, float end, float duration, TweenManager& manager) {
    return DOScale(transform, glm::vec3(end), duration, manager);
}

Tween DORotate(Transform& transform, const glm::vec3& endEuler, float duration, bool shortest, TweenManager& manager) {
    return Rotate(transform, endEuler, duration, shortest, false, manager);
}

Tween DOLocalRotate(Transform& transform, const glm::vec3& endEuler, float duration, bool shortest, TweenManager& manager) {
    return Rotate(transform, endEuler, duration, shortest, true, manager);
}

Tween DOPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity,
                   TweenManager& manager) {
    Transform* t = &transform;
    return Bind(manager.Punch([t] { return t->localScale(); }, [t](const glm::vec3& s) { t->SetLocalScale(s); }, punch,
                              duration, vibrato, elasticity),
                transform, TransformProperty::Scale);
}

Tween DOPunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity,
                      TweenManager& manager) {
    Transform* t = &transform;
    return Bind(manager.Punch([t] { return t->localPosition(); }, [t](const glm::vec3& p) { t->SetLocalPosition(p); },
                              punch, duration, vibrato, elasticity),
                transform, TransformProperty::Position);
}

// Matches on the address alone, so position, rotation and scale tweens all stop, delayed ones
// included. Returns how many were still active.
int DOKill(Transform& transform, bool complete, TweenManager& manager) { return manager.Kill(&transform, complete); }

}  // namespace engine
