#include "engine/scene/Transform.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/scene/Object.h"

namespace engine {

Transform* Transform::parent() const {
    Object* p = m_Object->parent();
    return p ? &p->transform() : nullptr;
}

std::weak_ptr<const void> Transform::LifeToken() const { return m_Object->LifeToken(); }

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(m_LocalRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    m_LocalRotation = QuatFromEuler(degrees);
    MarkStale();
}

// Flags itself, then descends. A child with both bits set can be skipped: a value below it only
// becomes fresh by refreshing the same value in every transform above, so nothing under it is
// fresh. A child with one bit set must still be walked.
void Transform::MarkSubtreeStale() {
    m_Stale = kStaleAll;
    for (const auto& child : m_Object->children()) {
        Transform& t = child->transform();
        if ((t.m_Stale & kStaleAll) != kStaleAll) t.MarkSubtreeStale();
    }
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::mat4_cast(m_LocalRotation);
    // Scaling the columns, which are the rotated axes, gives translation * rotation * scale
    // without the matrix products. With scale (2, 1, 1) the local point (1, 0, 0) lands two units
    // along the rotated X axis from the position.
    m[0] *= m_LocalScale.x;
    m[1] *= m_LocalScale.y;
    m[2] *= m_LocalScale.z;
    m[3] = glm::vec4(m_LocalPosition, 1.0f);
    return m;
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (m_Stale & kStaleMatrix) {
        const Transform* p = parent();
        m_LocalToWorld = p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
        m_Stale &= static_cast<unsigned char>(~kStaleMatrix);
    }
    return m_LocalToWorld;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Needs only the parent's matrix, since an object's own rotation and scale do not move its origin.
// Its own matrix stays stale.
glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? glm::vec3(p->localToWorldMatrix() * glm::vec4(m_LocalPosition, 1.0f)) : m_LocalPosition;
}

glm::quat Transform::rotation() const {
    if (m_Stale & kStaleRotation) {
        const Transform* p = parent();
        // Built from quaternions, not from the matrix, so scale cannot distort it; normalising
        // keeps rounding errors from growing down a deep chain.
        m_WorldRotation = p ? glm::normalize(p->rotation() * m_LocalRotation) : m_LocalRotation;
        m_Stale &= static_cast<unsigned char>(~kStaleRotation);
    }
    return m_WorldRotation;
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }

// Multiplies per axis and ignores the rotations in between. Under a parent scaled (2, 1, 1), a
// child turned 90 degrees about Z reports (2, 1, 1), though it is really stretched along its own
// Y.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * m_LocalScale : m_LocalScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* par = parent();
    m_LocalPosition = par ? glm::vec3(par->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
    MarkStale();
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* par = parent();
    // World rotations are unit quaternions: the conjugate is the inverse.
    m_LocalRotation = glm::normalize(par ? glm::conjugate(par->rotation()) * q : q);
    MarkStale();
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

// The w of 1 applies the translation. For an unrotated root at (5, 0, 0) with scale 2, (1, 0, 0)
// becomes (7, 0, 0) here, (2, 0, 0) in TransformVector, where w is 0, and stays (1, 0, 0) in
// TransformDirection.
glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::conjugate(rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

// In both spaces the length of delta is in world units: TransformDirection turns it without
// scaling it.
void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::World) SetPosition(position() + delta);
    else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    if (space != Space::World) {
        SetLocalRotation(m_LocalRotation * AngleAxis(degrees, axis));
        return;
    }
    // Things that spin every frame turn this way, so it is written out: a turn about a world axis
    // is, in the parent's space, the same turn about that axis as the parent sees it (P^-1 T P).
    glm::vec3 unit = glm::dot(axis, axis) == 1.0f ? axis : UnitAxis(axis);
    if (const Transform* par = parent()) {
        const glm::quat p = par->rotation();
        if (p.w != 1.0f) {
            // The axis turned by the parent's inverse: v + 2 u x (u x v + w v), with u = -p.xyz.
            const glm::vec3 u(-p.x, -p.y, -p.z);
            unit += 2.0f * glm::cross(u, glm::cross(u, unit) + p.w * unit);
        }
    }
    float s = 0.0f, c = 1.0f;
    ::sincosf(glm::radians(degrees) * 0.5f, &s, &c);
    const glm::quat turn(c, unit.x * s, unit.y * s, unit.z * s);
    glm::quat q = turn * m_LocalRotation;
    // Both are unit, so the product is within rounding of unit: one Newton step towards
    // 1 / sqrt(|q|^2) brings it back, and repeated turns never drift.
    const float n = glm::dot(q, q);
    q *= 1.5f - 0.5f * n;
    m_LocalRotation = q;
    MarkStale();
}

void Transform::Rotate(const glm::vec3& e, Space space) {
    const glm::quat q = QuatFromEuler(e);
    if (space == Space::World) SetRotation(q * rotation());
    else SetLocalRotation(m_LocalRotation * q);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    m_Object->SetParent(p ? &p->gameObject() : nullptr, worldPositionStays);
}
int Transform::childCount() const { return static_cast<int>(m_Object->children().size()); }
Transform* Transform::GetChild(int index) const {
    const auto& c = m_Object->children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return &c[static_cast<size_t>(index)]->transform();
}
Transform* Transform::Find(std::string_view path) const {
    Object* o = m_Object->FindChild(path);
    return o ? &o->transform() : nullptr;
}
int Transform::GetSiblingIndex() const { return m_Object->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { m_Object->SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { m_Object->SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { m_Object->SetSiblingIndex(0); }
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

}  // namespace engine
