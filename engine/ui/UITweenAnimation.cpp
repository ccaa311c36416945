/*
 * Plays one scale, fade or move between an element's captured layout value and a configured one.
 * Capture must run before anything is written, because StartValue and EndValue are built from what
 * it stored. PlayForward goes through Rewind, hands a tween to the manager, and the tween reports
 * back through Write and onComplete.
 */
#include "engine/ui/UITweenAnimation.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Looked up at each play, so a manager set while a tween runs takes effect from the next play.
TweenManager& UITweenAnimation::manager() const { return m_Manager ? *m_Manager : TweenManager::Main(); }

void UITweenAnimation::Capture() {
    // A second capture could read values in the middle of an animation and make them the new
    // layout values.
    if (m_Captured) return;
    m_Captured = true;
    m_LayoutScale = transform().localScale();
    m_LayoutAlpha = GetAlpha();
    if (RectTransform* r = RectTransform::Of(gameObject())) m_LayoutPosition = r->anchoredPosition;
}

void UITweenAnimation::Awake() { Capture(); }

void UITweenAnimation::OnEnable() {
    if (playOnEnable) PlayForward();
}

// Killing the tween leaves the element where it stands; the next play rewinds it first.
void UITweenAnimation::OnDisable() { m_Tween.Kill(); }
void UITweenAnimation::OnDestroy() { m_Tween.Kill(); }

float UITweenAnimation::GetAlpha() const {
    if (auto* g = gameObject().GetComponent<CanvasGroup>()) return g->alpha;
    if (auto* g = gameObject().GetComponent<Graphic>()) return g->color.a;
    return 1.0f;
}

void UITweenAnimation::SetAlpha(float a) {
    // A CanvasGroup takes the fade alone, leaving the colours untouched; without one, all graphics
    // on this element get the same alpha.
    if (auto* g = gameObject().GetComponent<CanvasGroup>()) {
        g->alpha = a;
        return;
    }
    for (Graphic* g : gameObject().GetComponents<Graphic>()) g->color.a = a;
}

glm::vec3 UITweenAnimation::StartValue() const {
    switch (kind) {
        case Kind::Scale: return from ? value : m_LayoutScale;
        case Kind::Fade: return glm::vec3(from ? value.x : m_LayoutAlpha);
        // For a move, value is an offset in both directions. With a layout position of (100, 50)
        // and a value of (0, -200), "from" runs from (100, -150) to (100, 50), and "to" runs from
        // (100, 50) to (100, -150).
        case Kind::Move: return glm::vec3(from ? m_LayoutPosition + glm::vec2(value) : m_LayoutPosition, 0.0f);
    }
    return glm::vec3(0.0f);
}

glm::vec3 UITweenAnimation::EndValue() const {
    switch (kind) {
        case Kind::Scale: return from ? m_LayoutScale : value;
        case Kind::Fade: return glm::vec3(from ? m_LayoutAlpha : value.x);
        case Kind::Move: return glm::vec3(from ? m_LayoutPosition : m_LayoutPosition + glm::vec2(value), 0.0f);
    }
    return glm::vec3(0.0f);
}

void UITweenAnimation::Write(const glm::vec3& v) {
    switch (kind) {
        case Kind::Scale: transform().SetLocalScale(v); break;
        case Kind::Fade: SetAlpha(v.x); break;
        case Kind::Move:
            if (RectTransform* r = RectTransform::Of(gameObject())) r->SetAnchoredPosition(glm::vec2(v));
            break;
    }
}

void UITweenAnimation::Rewind() {
    // Needed here as well as in Awake, since a caller may rewind before the component has woken.
    Capture();
    m_Tween.Kill();
    Write(StartValue());
}

void UITweenAnimation::PlayForward() {
    // Writes the start value at once, so the element already shows it while the delay runs.
    Rewind();
    // The getter and setter share this value on the heap, which lives as long as the tween holds
    // either of them. It also spares the tween from reading the value back out of the element.
    auto current = std::make_shared<glm::vec3>(StartValue());
    m_Tween = manager()
                  .To<glm::vec3>([current] { return *current; },
                                 [this, current](const glm::vec3& v) {
                                     *current = v;
                                     Write(v);
                                 },
                                 EndValue(), duration)
                  .SetEase(ease)
                  .SetDelay(delay)
                  .SetOwner(LifeToken())
                  .OnComplete([this] { onComplete.Invoke(); });
}

void UITweenAnimation::Complete() {
    // With no active tween, the end value is written directly.
    if (m_Tween.IsActive()) m_Tween.Complete();
    else Write(EndValue());
}

void UITweenAnimation::PlayForwardAll(Object& element) {
    for (UITweenAnimation* a : element.GetComponents<UITweenAnimation>()) a->PlayForward();
}

void UITweenAnimation::BindHandler(std::function<void()> handler) {
    // Replaces the handler bound earlier and leaves other listeners alone. Listener ids start at
    // 1, so 0 can stand for none; an empty handler just unbinds.
    if (m_BoundId) onComplete.RemoveListener(m_BoundId);
    m_BoundId = handler ? onComplete.AddListener(std::move(handler)) : 0;
}

void UITweenAnimation::LoadFields(const SceneReader& r) {
    const std::string k = r.String("kind", "Scale");
    if (k == "Scale") kind = Kind::Scale;
    else if (k == "Fade") kind = Kind::Fade;
    else if (k == "Move") kind = Kind::Move;
    else r.Fail("'kind' must be Scale, Fade or Move");
    from = r.String("direction", "From") == "From";
    if (r.Has("direction") && r.String("direction") != "From" && r.String("direction") != "To")
        r.Fail("'direction' must be From or To");
    if (r.Has("value")) {
        const auto& j = r.json()["value"];
        // A single number fills all three axes, so 0.5 becomes (0.5, 0.5, 0.5) and serves both an
        // even scale and a fade's alpha. Two numbers set x and y with z at 0, as a move needs.
        value = j.is_number() ? glm::vec3(j.get<float>()) : j.size() == 2 ? glm::vec3(r.Vec2("value", {}), 0.0f) : r.Vec3("value", value);
    }
    duration = r.Float("duration", duration);
    delay = r.Float("delay", delay);
    if (r.Has("ease") && !TryParseEase(r.String("ease"), ease)) r.Fail("unknown ease \"" + r.String("ease") + "\"");
    playOnEnable = r.Bool("playOnEnable", playOnEnable);
    if (r.Has("onComplete")) {
        // Just the name and its place are kept; the callable itself arrives later through
        // BindHandler.
        m_HandlerName = r.String("onComplete");
        m_HandlerPlace = DescribePlace(r);
    }
}

SHARDLANDS_REGISTER_COMPONENT(UITweenAnimation)

}  // namespace engine
