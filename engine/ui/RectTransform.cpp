/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into a size and a local position. Sizes are
 * worked out at each call by going up the parents to the root, while the position is stored in the
 * transform and changes only through Apply. Code that writes the public fields directly must call
 * Apply afterwards, and Apply moves this element alone, not its children. The screen methods read
 * the stored transform, so they are right only once it is up to date.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

namespace engine {

RectTransform* RectTransform::Of(const Object& object) { return object.GetComponent<RectTransform>(); }

RectTransform* RectTransform::parentRect() const {
    Object* p = gameObject().parent();
    return p ? Of(*p) : nullptr;
}

Rect RectTransform::ParentRect() const {
    if (RectTransform* p = parentRect()) return p->rect();
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

glm::vec2 RectTransform::ParentSize() const {
    const Rect r = ParentRect();
    return {r.width, r.height};
}

Rect RectTransform::rect() const {
    const glm::vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::size() const {
    if (m_IsRoot) return m_RootSize;
    // In a parent 400 wide, anchors 0.25 and 0.75 with sizeDelta 20 give 220. Without a parent
    // rect the parent size is zero and sizeDelta alone remains.
    return (anchorMax - anchorMin) * ParentSize() + sizeDelta;
}

void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 offset = value - offsetMin();
    sizeDelta -= offset;
    // The pivot shifts by its share of the change, so the opposite edge stays put. With a centred
    // pivot and size 100, moving the left edge by 10 gives size 90 and shifts the position by 5,
    // and the right edge stays at 50.
    anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
    Apply();
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
    const glm::vec2 parent = ParentSize();
    // Takes off what the anchors already span, so the final size equals value.
    sizeDelta[axis] = value - parent[axis] * (anchorMax[axis] - anchorMin[axis]);
    Apply();
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    anchoredPosition = value;
    Apply();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    sizeDelta = value;
    Apply();
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
    Apply();
}

void RectTransform::Apply() {
    // The root's position isn't set here, and without a parent rect there is nothing to anchor to.
    if (m_IsRoot || !parentRect()) return;
    const Rect p = ParentRect();
    const glm::vec2 lo = p.min() + anchorMin * glm::vec2(p.width, p.height);
    const glm::vec2 hi = p.min() + anchorMax * glm::vec2(p.width, p.height);
    // The pivot fraction also picks the point between the anchors. In a parent from -200 to 200,
    // anchors 0.25 and 0.75 span -100 to 100, so pivot 0 starts from -100 and pivot 0.5 from 0.
    const glm::vec2 at = lo + (hi - lo) * pivot + anchoredPosition;
    Transform& t = transform();
    const glm::vec3 old = t.localPosition();
    if (old.x != at.x || old.y != at.y) t.SetLocalPosition({at.x, at.y, old.z});
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const glm::mat4 m = transform().localToWorldMatrix();
    auto w = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {w(r.xMin(), r.yMin()), w(r.xMin(), r.yMax()), w(r.xMax(), r.yMax()), w(r.xMax(), r.yMin())};
}

Rect RectTransform::screenRect() const {
    const auto c = GetWorldCorners();
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return Rect::FromMinMax(lo, hi);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 point) const {
    // The UI lies in the z = const plane of its canvas; project along the element's own normal.
    const glm::mat4 inv = transform().worldToLocalMatrix();
    const glm::vec3 origin = transform().position();
    return glm::vec2(inv * glm::vec4(point.x, point.y, origin.z, 1.0f));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 point) const {
    const glm::vec2 l = ScreenToLocal(point);
    const Rect r = rect();
    // Edges count as inside, on all four sides.
    return l.x >= r.xMin() && l.x <= r.xMax() && l.y >= r.yMin() && l.y <= r.yMax();
}

void RectTransform::LoadFields(const SceneReader& r) {
    anchorMin = r.Vec2("anchorMin", anchorMin);
    anchorMax = r.Vec2("anchorMax", anchorMax);
    // The short form "anchor" wins over anchorMin and anchorMax, as "size" does over sizeDelta.
    if (r.Has("anchor")) anchorMin = anchorMax = r.Vec2("anchor", anchorMin);
    pivot = r.Vec2("pivot", pivot);
    sizeDelta = r.Vec2("sizeDelta", sizeDelta);
    if (r.Has("size")) sizeDelta = r.Vec2("size", sizeDelta);
    anchoredPosition = r.Vec2("anchoredPosition", anchoredPosition);
    if (r.Bool("stretch", false)) {
        anchorMin = {0.0f, 0.0f};
        anchorMax = {1.0f, 1.0f};
        sizeDelta = {0.0f, 0.0f};
    }
    // Offsets given as edges: "offsetMin": [left, bottom], "offsetMax": [-right, -top].
    if (r.Has("offsetMin") || r.Has("offsetMax")) {
        // Both edges are read before either field changes, since a missing one falls back to a
        // value computed from sizeDelta and anchoredPosition.
        const glm::vec2 lo = r.Vec2("offsetMin", offsetMin());
        const glm::vec2 hi = r.Vec2("offsetMax", offsetMax());
        sizeDelta = hi - lo;
        // With pivot 0.5, edges of 10 and -20 give sizeDelta -30 and position -5.
        anchoredPosition = lo + sizeDelta * pivot;
    }
}

SHARDLANDS_REGISTER_COMPONENT(RectTransform)

}  // namespace engine
