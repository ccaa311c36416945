/*
 * Two kinds of animated value live behind the TweenValue interface: one blends from a start to an
 * end, the other walks a list of shake targets. Both touch the animated thing solely through the
 * getter and setter they were given. The start is captured, given or swapped in first; after that
 * Apply turns a pass's linear progress into an eased one and writes the result. The factories at
 * the end hand these types out as the base class.
 */
#include "engine/tween/TweenValue.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

namespace {

// The pass offset adds whole distances: from 2 to 5 with offset 1 and e = 0.5 this gives 2 + 3 *
// 1.5 = 6.5.
template <class T>
T Interpolate(const T& a, const T& b, float e, int passOffset) {
    return a + (b - a) * (static_cast<float>(passOffset) + e);
}

// Rotations turn the shortest way: the turn from a to b is taken at its smallest angle and
// scaled, so overshooting curves (OutBack) carry on past b about the same axis.
glm::quat Interpolate(const glm::quat& a, const glm::quat& b, float e, int passOffset) {
    // The turn is expressed in a's own frame (a * delta = b), which is why it is multiplied on the
    // right below.
    glm::quat delta = glm::normalize(glm::inverse(a) * b);
    // q and -q are the same rotation. A turn of 270 degrees has w = cos(135) = -0.71; negated, it
    // becomes 90 degrees the other way.
    if (delta.w < 0.0f) delta = -delta;
    // Rounding can leave w just above 1, where acos would return NaN.
    const float halfAngle = std::acos(std::clamp(delta.w, -1.0f, 1.0f));
    const float sinHalf = std::sin(halfAngle);
    // With almost no turn there is no usable axis, and the division below would be by nearly zero.
    if (sinHalf < 1e-6f) return a;
    const glm::vec3 axis = glm::vec3(delta.x, delta.y, delta.z) / sinHalf;
    // A 90 degree turn with offset 1 and e = 0.5 comes to 135 degrees.
    const float angle = 2.0f * halfAngle * (static_cast<float>(passOffset) + e);
    return glm::normalize(a * glm::angleAxis(angle, axis));
}

template <class T>
class LerpValue final : public TweenValue {
public:
    // The end stands in for the start until one is captured, given or swapped in.
    LerpValue(std::function<T()> getter, std::function<void(const T&)> setter, const T& end)
        : m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_Start(end), m_End(end) {}

    void CaptureStart() override { m_Start = m_Getter(); }

    bool SetStart(const TweenStart& start) override {
        if (const T* value = std::get_if<T>(&start)) {
            m_Start = *value;
        } else if constexpr (std::is_same_v<T, glm::quat>) {
            // Rotations also take their start as Euler degrees.
            const glm::vec3* euler = std::get_if<glm::vec3>(&start);
            if (!euler) return false;
            m_Start = QuatFromEuler(*euler);
        } else {
            // A value of another type changes nothing: neither the stored start nor the animated
            // value.
            return false;
        }
        m_Setter(m_Start);
        return true;
    }

    bool SwapStartWithEnd() override {
        // The order matters: the old end is saved before it is overwritten, and the getter is read
        // before the setter changes what it returns. At 3 with end 8, the start becomes 8, the end
        // 3, and 8 is written.
        m_Start = m_End;
        m_End = m_Getter();
        m_Setter(m_Start);
        return true;
    }

    void Apply(float p, int passOffset, Ease ease) override {
        const float e = EvaluateEase(ease, p);
        // The stored ends are written as they are, because interpolating to them could miss by a
        // rounding error.
        if (passOffset == 0 && e == 0.0f) {
            m_Setter(m_Start);
        } else if (passOffset == 0 && e == 1.0f) {
            m_Setter(m_End);
        } else {
            m_Setter(Interpolate(m_Start, m_End, e, passOffset));
        }
    }

private:
    std::function<T()> m_Getter;
    std::function<void(const T&)> m_Setter;
    T m_Start;
    T m_End;
};

// A shake about the start: `segments` legs whose targets alternate +punch and -punch * elasticity
// with a strength that falls linearly to zero, the last target being the start itself.
class PunchValue final : public TweenValue {
public:
    // The leg count is truncated: vibrato 10 over 0.25 s gives 2.5, so 2. The minimum of 2 also
    // keeps the division by m_Segments - 1 in CaptureStart from being by zero.
    PunchValue(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, const glm::vec3& punch,
               float duration, int vibrato, float elasticity)
        : m_Getter(std::move(getter)),
          m_Setter(std::move(setter)),
          m_Punch(punch),
          m_Elasticity(elasticity),
          m_Segments(std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration))) {}

    void CaptureStart() override {
        m_Start = m_Getter();
        // The loop below leaves the last target alone, so the shake ends where it began.
        m_Targets.assign(static_cast<size_t>(m_Segments), m_Start);
        for (int i = 0; i + 1 < m_Segments; ++i) {
            // With 5 segments and elasticity 0.5 the punch is scaled by 1, -0.375, 0.5 and -0.125
            // before the return to the start.
            const float strength = 1.0f - static_cast<float>(i) / static_cast<float>(m_Segments - 1);
            const float sign = (i % 2 == 0) ? 1.0f : -m_Elasticity;
            m_Targets[static_cast<size_t>(i)] = m_Start + m_Punch * (strength * sign);
        }
    }

    // Refusing a start makes TweenRecord::From log an error and leave the start to CaptureStart.
    bool SetStart(const TweenStart&) override { return false; }
    bool SwapStartWithEnd() override { return false; }

    // The pass offset is ignored, so incremental loops repeat the shake in place. The ease shapes
    // each leg separately, not the shake as a whole.
    void Apply(float p, int, Ease ease) override {
        if (m_Targets.empty()) CaptureStart();
        const float scaled = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(m_Segments);
        // With 5 segments, p = 0.5 scales to 2.5: halfway along leg 2, from target 1 to target 2.
        // At p = 1 the minimum keeps the last leg, with local = 1, instead of indexing past the
        // end.
        const int segment = std::min(m_Segments - 1, static_cast<int>(scaled));
        const float local = scaled - static_cast<float>(segment);
        const glm::vec3& from = segment == 0 ? m_Start : m_Targets[static_cast<size_t>(segment - 1)];
        const glm::vec3& to = m_Targets[static_cast<size_t>(segment)];
        const float e = EvaluateEase(ease, local);
        if (e == 1.0f) {
            m_Setter(to);
        } else if (e == 0.0f) {
            m_Setter(from);
        } else {
            m_Setter(from + (to - from) * e);
        }
    }

private:
    std::function<glm::vec3()> m_Getter;
    std::function<void(const glm::vec3&)> m_Setter;
    glm::vec3 m_Punch;
    float m_Elasticity;
    int m_Segments;
    glm::vec3 m_Start{0.0f};
    std::vector<glm::vec3> m_Targets;
};

}  // namespace

template <class T>
std::unique_ptr<TweenValue> TweenValue::Lerp(std::function<T()> getter, std::function<void(const T&)> setter, const T& end) {
    return std::make_unique<LerpValue<T>>(std::move(getter), std::move(setter), end);
}

// The template's body is visible in this file alone, so other files can link only to the types
// instantiated here; a new type needs its own line.
template std::unique_ptr<TweenValue> TweenValue::Lerp<float>(std::function<float()>, std::function<void(const float&)>, const float&);
template std::unique_ptr<TweenValue> TweenValue::Lerp<glm::vec2>(std::function<glm::vec2()>, std::function<void(const glm::vec2&)>, const glm::vec2&);
template std::unique_ptr<TweenValue> TweenValue::Lerp<glm::vec3>(std::function<glm::vec3()>, std::function<void(const glm::vec3&)>, const glm::vec3&);
template std::unique_ptr<TweenValue> TweenValue::Lerp<glm::vec4>(std::function<glm::vec4()>, std::function<void(const glm::vec4&)>, const glm::vec4&);
template std::unique_ptr<TweenValue> TweenValue::Lerp<glm::quat>(std::function<glm::quat()>, std::function<void(const glm::quat&)>, const glm::quat&);

std::unique_ptr<TweenValue> TweenValue::Punch(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                                              const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return std::make_unique<PunchValue>(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity);
}

}  // namespace engine
