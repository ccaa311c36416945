#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The spring of an elastic scroll view: a critically damped approach to `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // The step has passed the target, or started on it and not risen above it: land exactly there
    // with no speed left, so the content does not swing back.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(gameObject());
}

// Turns a pull past the end into a smaller, signed movement that approaches viewSize but never
// reaches it. With a view of 500, a pull of 100 gives (1 - 1 / 1.11) * 500, about 49.5.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0.0f ? -1.0f : 1.0f);
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view) return;
    m_ViewBounds = view->rect();
    if (!c) {
        m_ContentBounds = {};
        return;
    }
    // The content's corners in the viewport's space.
    const glm::mat4 toView = view->transform().worldToLocalMatrix();
    // Start inverted, so the first corner replaces both. Taking the min and max of the corners
    // also covers content that is rotated or scaled against the view.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& w : c->GetWorldCorners()) {
        const glm::vec2 p(toView * glm::vec4(w, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
    // Content smaller than the view counts as the view's size, grown about the content's pivot.
    const glm::vec2 excess = glm::vec2(m_ViewBounds.width, m_ViewBounds.height) - size;
    for (int axis = 0; axis < 2; ++axis)
        if (excess[axis] > 0.0f) {
            // Shifting the centre keeps the pivot's edge in place as the box grows. Content 100
            // high with pivot 1 in a view of 400 has an excess of 300: the centre drops 150, the
            // height becomes 400 and the top edge stays where it was.
            centre[axis] -= excess[axis] * (c->pivot[axis] - 0.5f);
            size[axis] += excess[axis];
        }
    m_ContentBounds = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

// The shift that would close the gap between content and view once the content has moved by
// `delta`; zero for an axis that is locked or within its ends. Since UpdateBounds makes the
// content at least as large as the view, at most one end can show a gap. For a view from 0 to 400
// and content from 30 to 1030, x is -30.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    glm::vec2 lo = m_ContentBounds.min() + delta, hi = m_ContentBounds.max() + delta;
    if (horizontal) {
        const float minOffset = m_ViewBounds.xMin() - lo.x, maxOffset = m_ViewBounds.xMax() - hi.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = m_ViewBounds.yMin() - lo.y, maxOffset = m_ViewBounds.yMax() - hi.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

// Drag and Step movement goes through here, so a locked axis keeps its current value whatever the
// caller worked out. Bounds are measured again only after a real move.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p != c->anchoredPosition) {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

glm::vec2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    glm::vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float contentSize = axis ? m_ContentBounds.height : m_ContentBounds.width;
        const float viewSize = axis ? m_ViewBounds.height : m_ViewBounds.width;
        const float viewMin = axis ? m_ViewBounds.yMin() : m_ViewBounds.xMin();
        const float contentMin = axis ? m_ContentBounds.yMin() : m_ContentBounds.xMin();
        // Nothing is hidden, so the ratio below would divide by nearly zero; report one end or the
        // other instead.
        if (contentSize <= viewSize + 0.0001f) out[axis] = viewMin > contentMin ? 1.0f : 0.0f;
        else out[axis] = (viewMin - contentMin) / (contentSize - viewSize);
    }
    return out;
}

// The inverse of normalizedPosition: finds where the content's low edge must lie and shifts the
// content by the difference. With content 1000, view 400 and value 0.25, 600 is hidden and the
// edge goes 150 below the view's. It writes the axis even if `horizontal` or `vertical` is off.
void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    const float contentSize = axis ? m_ContentBounds.height : m_ContentBounds.width;
    const float viewSize = axis ? m_ViewBounds.height : m_ViewBounds.width;
    const float viewMin = axis ? m_ViewBounds.yMin() : m_ViewBounds.xMin();
    const float contentMin = axis ? m_ContentBounds.yMin() : m_ContentBounds.xMin();
    const float hidden = contentSize - viewSize;
    const float wantedMin = viewMin - value * hidden;
    glm::vec2 p = c->anchoredPosition;
    const float newPosition = p[axis] + wantedMin - contentMin;
    if (std::abs(p[axis] - newPosition) > 0.01f) {
        p[axis] = newPosition;
        c->SetAnchoredPosition(p);
        // Left-over speed would carry the content away from the position just set.
        m_Velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::SetNormalizedPosition(glm::vec2 v) {
    SetNormalized(v.x, 0);
    SetNormalized(v.y, 1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

glm::vec2 ScrollRect::LocalCursor(glm::vec2 screen) const {
    RectTransform* view = viewRect();
    return view ? view->ScreenToLocal(screen) : screen;
}

// Pressing on a gliding list stops it, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_Velocity = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // Both starting points are kept for the whole drag, because OnDrag works from them and not
    // from the last event.
    m_PointerStartLocal = LocalCursor(e.position);
    m_ContentStartPosition = content->anchoredPosition;
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_Dragging || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    const glm::vec2 pointerDelta = LocalCursor(e.position) - m_PointerStartLocal;
    // Working from the start, not adding up steps, lets the content follow the pointer again as
    // soon as it returns from past an end.
    glm::vec2 position = m_ContentStartPosition + pointerDelta;
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition);
    // Adding the offset puts the content exactly at its end; that is the whole result for Clamped.
    // Elastic then gives back part of the pull: 100 too far in a view of 500 has offset -100, and
    // subtracting about -49.5 leaves the content 49.5 past the end.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, m_ViewBounds.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, m_ViewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

// The velocity sampled by Step is left alone, so the release can glide on it.
void ScrollRect::OnEndDrag(PointerEventData&) { m_Dragging = false; }

float ScrollRect::LineSize(int axis) const {
    if (scrollLine > 0.0f) return scrollLine;
    return (axis ? m_ViewBounds.height : m_ViewBounds.width) / 8.0f;
}

bool ScrollRect::MoveBy(glm::vec2 delta) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return false;
    UpdateBounds();
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    // Stop at the ends: how far the content may go each way before an end comes into the view.
    for (int axis = 0; axis < 2; ++axis) {
        const float viewMin = axis ? m_ViewBounds.yMin() : m_ViewBounds.xMin();
        const float viewMax = axis ? m_ViewBounds.yMax() : m_ViewBounds.xMax();
        const float contentMin = axis ? m_ContentBounds.yMin() : m_ContentBounds.xMin();
        const float contentMax = axis ? m_ContentBounds.yMax() : m_ContentBounds.xMax();
        if (movementType != MovementType::Unrestricted)
            delta[axis] = std::clamp(delta[axis], std::min(0.0f, viewMax - contentMax), std::max(0.0f, viewMin - contentMin));
    }
    if (std::abs(delta.x) < 0.01f && std::abs(delta.y) < 0.01f) return false;
    m_Velocity = glm::vec2(0.0f);
    SetContentAnchoredPosition(c->anchoredPosition + delta);
    return true;
}

bool ScrollRect::MoveToEnd(int axis, float normalized) {
    if (!content || !isActiveAndEnabled() || !(axis ? vertical : horizontal)) return false;
    UpdateBounds();
    const float viewMin = axis ? m_ViewBounds.yMin() : m_ViewBounds.xMin();
    const float viewMax = axis ? m_ViewBounds.yMax() : m_ViewBounds.xMax();
    const float contentMin = axis ? m_ContentBounds.yMin() : m_ContentBounds.xMin();
    const float contentMax = axis ? m_ContentBounds.yMax() : m_ContentBounds.xMax();
    // To the top or right end (1): the content's far edge meets the view's; to 0, the near edge.
    glm::vec2 delta(0.0f);
    delta[axis] = normalized > 0.5f ? viewMax - contentMax : viewMin - contentMin;
    if (std::abs(delta[axis]) < 0.01f) return false;
    m_Velocity = glm::vec2(0.0f);
    SetContentAnchoredPosition(content->anchoredPosition + delta);
    return true;
}

bool ScrollRect::OnScroll(PointerEventData& e) {
    glm::vec2 notches = e.scrollDelta;
    // A sideways-only list takes an upright wheel as its own, when no list above takes it.
    if (e.wheelAnyAxis && horizontal && !vertical && notches.x == 0.0f) notches.x = -notches.y;
    UpdateBounds();
    // Wheel up shows what is above: the content goes down; wheel right shows what is to the right.
    return MoveBy({-notches.x * LineSize(0), -notches.y * LineSize(1)});
}

bool ScrollRect::OnScrollKey(ScrollKey key) {
    UpdateBounds();
    const bool sideways = horizontal && !vertical;
    const float line = LineSize(1), page = std::max(m_ViewBounds.height - line, line);
    const float lineX = LineSize(0), pageX = std::max(m_ViewBounds.width - lineX, lineX);
    switch (key) {
        case ScrollKey::Up: return MoveBy({0.0f, -line});
        case ScrollKey::Down: return MoveBy({0.0f, line});
        case ScrollKey::Left: return MoveBy({lineX, 0.0f});
        case ScrollKey::Right: return MoveBy({-lineX, 0.0f});
        case ScrollKey::PageUp: return sideways ? MoveBy({pageX, 0.0f}) : MoveBy({0.0f, -page});
        case ScrollKey::PageDown: return sideways ? MoveBy({-pageX, 0.0f}) : MoveBy({0.0f, page});
        // Home is the top of an upright list and the left end of a sideways one.
        case ScrollKey::Home: return sideways ? MoveToEnd(0, 0.0f) : MoveToEnd(1, 1.0f);
        case ScrollKey::End: return sideways ? MoveToEnd(0, 1.0f) : MoveToEnd(1, 0.0f);
    }
    return false;
}

void ScrollRect::LateUpdate() { Step(Engine::Current().time().unscaledDeltaTime); }

// The order matters: move first, then sample the drag's speed against the previous position, and
// only then overwrite that position in UpdatePrevData.
void ScrollRect::Step(float dt) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!m_Dragging && dt > 0.0f && (offset != glm::vec2(0.0f) || m_Velocity != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes over an axis only while it is past its end, and works without
            // inertia too. The other axis can glide in the same step.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = m_Velocity[axis];
                position[axis] = SmoothDamp(c->anchoredPosition[axis], c->anchoredPosition[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                m_Velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135
                // and 1/60 s the factor is about 0.967, and sixty such steps leave 0.135 of the
                // speed. Below 1 unit per second it stops, since the decay alone would never reach
                // zero.
                m_Velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(m_Velocity[axis]) < 1.0f) m_Velocity[axis] = 0.0f;
                position[axis] += m_Velocity[axis] * dt;
            } else {
                m_Velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - c->anchoredPosition);
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (m_Dragging && inertia && dt > 0.0f) {
        // Blends towards the drag's latest speed, by about a sixth at 60 frames per second, so one
        // uneven frame does not decide the release speed. The cap at 1 prevents overshoot on long
        // frames.
        const glm::vec2 newVelocity = (c->anchoredPosition - m_PrevPosition) / dt;
        m_Velocity = m_Velocity + (newVelocity - m_Velocity) * std::min(1.0f, dt * 10.0f);
    }
    if (!m_HasPrev || m_ViewBounds != m_PrevViewBounds || m_ContentBounds != m_PrevContentBounds ||
        c->anchoredPosition != m_PrevPosition) {
        // The first step only records a baseline and reports nothing.
        const bool report = m_HasPrev;
        // Stored before the listeners run, so a listener that moves the content is noticed by the
        // next step.
        UpdatePrevData();
        if (report) onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = content.get()) m_PrevPosition = c->anchoredPosition;
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
    m_HasPrev = true;
}

void ScrollRect::LoadFields(const SceneReader& r) {
    ReadComponentField(r, "content", content);
    ReadComponentField(r, "viewport", viewport);
    horizontal = r.Bool("horizontal", horizontal);
    vertical = r.Bool("vertical", vertical);
    const std::string m = r.String("movementType", "Elastic");
    if (m == "Elastic") movementType = MovementType::Elastic;
    else if (m == "Clamped") movementType = MovementType::Clamped;
    else if (m == "Unrestricted") movementType = MovementType::Unrestricted;
    else r.Fail("'movementType' must be Unrestricted, Elastic or Clamped");
    elasticity = r.Float("elasticity", elasticity);
    inertia = r.Bool("inertia", inertia);
    decelerationRate = r.Float("decelerationRate", decelerationRate);
    scrollLine = r.Float("scrollLine", scrollLine);
}

SHARDLANDS_REGISTER_COMPONENT(ScrollRect)

}  // namespace engine
