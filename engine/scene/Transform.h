#pragma once
// An object's place in the world: local position, rotation and scale relative to its parent.
// Every Object has exactly one Transform, embedded in it; the parent/child links are the
// object tree itself (Object owns its children). World values are computed on demand and kept
// until the transform or one of its parents changes: a change marks the transform and everything
// below it stale (a subtree that is already stale is not walked again), and the next read of a
// world value recomputes only the stale part of the chain, in the same order of operations as a
// walk up to the root would, so a kept value equals a fresh one bit for bit.
#include <memory>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;
enum class Space { Self, World };

class Transform {
public:
    explicit Transform(Object& owner) : m_Object(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& gameObject() const { return *m_Object; }
    Transform* parent() const;                                   // nullptr for a root
    std::weak_ptr<const void> LifeToken() const;                 // the owning object's token

    // Local space.
    const glm::vec3& localPosition() const { return m_LocalPosition; }
    const glm::quat& localRotation() const { return m_LocalRotation; }
    const glm::vec3& localScale() const { return m_LocalScale; }
    glm::vec3 localEulerAngles() const;                           // degrees, each in [0, 360)
    void SetLocalPosition(const glm::vec3& p) {
        m_LocalPosition = p;
        MarkStale();
    }
    void SetLocalRotation(const glm::quat& q) {
        m_LocalRotation = glm::normalize(q);
        MarkStale();
    }
    // For a rotation that is unit already (the result of an earlier normalise): kept as it is.
    void SetLocalRotationNormalized(const glm::quat& q) {
        m_LocalRotation = q;
        MarkStale();
    }
    void SetLocalScale(const glm::vec3& s) {
        m_LocalScale = s;
        MarkStale();
    }
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World space.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;  // +Z of this transform in world space
    glm::vec3 up() const;
    glm::vec3 right() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;       // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;          // rotation and scale

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);  // World multiplies from the left
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy (delegates to the owning objects).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;                 // "A/B/C" below this one, active or not
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& other) const;                 // true for itself too

    // Marks the world values of this transform and everything below it as needing a recompute.
    // The setters call it; the object tree calls it when the parent changes.
    void MarkStale() {
        if ((m_Stale & kStaleAll) != kStaleAll) MarkSubtreeStale();
    }

private:
    static constexpr unsigned char kStaleMatrix = 1, kStaleRotation = 2, kStaleAll = 3;

    Object* m_Object;
    glm::vec3 m_LocalPosition{0.0f};
    glm::quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LocalScale{1.0f};
    // Kept world values; a flag set in m_Stale means that value must be recomputed. A stale
    // transform has only stale transforms below it.
    mutable unsigned char m_Stale = kStaleAll;
    mutable glm::quat m_WorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 m_LocalToWorld{1.0f};
    friend class Object;

    void MarkSubtreeStale();
};

}  // namespace engine
