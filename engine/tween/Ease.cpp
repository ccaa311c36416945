/*
 * Turns linear tween progress into eased progress and translates curves to and from their names.
 * The formulas are private and reached through kCurves, one table pairing each enumeration value
 * with its name and function, so evaluation, naming and parsing share the same entries.
 * EvaluateEase settles both ends itself, so the table's functions receive from it only t strictly
 * between 0 and 1. A new curve needs its table entry at the same position as its enumeration
 * value.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// The cubic weight exceeds the quadratic one by 1, which is what brings InBack to 1 at t = 1:
// 2.70158 - 1.70158.
constexpr float kBackIn = kBackOvershoot + 1.0f;
constexpr float kBackInOut = kBackOvershoot * 1.525f;
// A factor on the sine's argument, in radians, not a length of time. The 0.75 shift in the elastic
// curves times 2 pi / 3 is pi / 2, so the sine is -1 exactly where the curve has to meet its end
// value.
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;
constexpr float kElasticInOutPeriod = 2.0f * kPi / 4.5f;

float Linear(float t) { return t; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
// The InOut curves squeeze the In shape into the first half and its mirror image into the second.
// Both halves must give 0.5 at t = 0.5, or the motion would jump: here 2 * 0.25 and 1 - 1 / 2.
float InOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f; }
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) { return 1.0f - std::pow(1.0f - t, 3.0f); }
float InOutCubic(float t) { return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f; }
float InQuart(float t) { return t * t * t * t; }
float OutQuart(float t) { return 1.0f - std::pow(1.0f - t, 4.0f); }
float InOutQuart(float t) { return t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f; }
float InQuint(float t) { return std::pow(t, 5.0f); }
float OutQuint(float t) { return 1.0f - std::pow(1.0f - t, 5.0f); }
float InOutQuint(float t) { return t < 0.5f ? 16.0f * std::pow(t, 5.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f; }
float InSine(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
float OutSine(float t) { return std::sin(t * kPi / 2.0f); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1.0f) / 2.0f; }
// The power never reaches 0: at t = 0 it would give 2^-10, about 0.001, hence the separate case.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }
float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }
float InOutExpo(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
}
// Needs t within [-1, 1]; beyond that the root of a negative number gives NaN.
float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float OutCirc(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }
float InOutCirc(float t) {
    return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                    : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
}
float InBack(float t) { return kBackIn * t * t * t - kBackOvershoot * t * t; }
// InBack turned about the centre, with u running from -1 to 0. InBack(0.5) is about -0.088, and
// this gives about 1.088 there, past the end before it settles.
float OutBack(float t) {
    const float u = t - 1.0f;
    return 1.0f + kBackIn * u * u * u + kBackOvershoot * u * u;
}
float InOutBack(float t) {
    // At t = 0.5 the bracket is (k + 1) - k = 1, so this half ends on 0.5, where the next one
    // begins.
    if (t < 0.5f) return (std::pow(2.0f * t, 2.0f) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f;
    return (std::pow(2.0f * t - 2.0f, 2.0f) * ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) + 2.0f) / 2.0f;
}
// Four parabolas that meet at 1, each hop a quarter as deep as the one before. As n is d squared,
// the first reaches 7.5625 / 7.5625 = 1 at t = 1 / d. The second is centred on 1.5 / d and sinks
// to 0.75; half a unit to either side adds 0.25 and brings it back to 1. Changing one constant
// breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
float InOutBounce(float t) {
    return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
}
float InElastic(float t) { return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticPeriod); }
float OutElastic(float t) { return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElasticPeriod) + 1.0f; }
float InOutElastic(float t) {
    // The 11.125 shift suits the 4.5 divisor: at t = 0.5 the argument is -1.125 * 2 pi / 4.5 = -pi
    // / 2, so both halves give 0.5.
    if (t < 0.5f) return -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod)) / 2.0f;
    return std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod) / 2.0f + 1.0f;
}

struct Curve {
    Ease ease;
    std::string_view name;
    float (*fn)(float);
};

// In the order of the enumeration, so that a curve is found by its value.
constexpr std::array kCurves{
    Curve{Ease::Linear, "Linear", Linear},
    Curve{Ease::InQuad, "InQuad", InQuad},
    Curve{Ease::OutQuad, "OutQuad", OutQuad},
    Curve{Ease::InOutQuad, "InOutQuad", InOutQuad},
    Curve{Ease::InCubic, "InCubic", InCubic},
    Curve{Ease::OutCubic, "OutCubic", OutCubic},
    Curve{Ease::InOutCubic, "InOutCubic", InOutCubic},
    Curve{Ease::InQuart, "InQuart", InQuart},
    Curve{Ease::OutQuart, "OutQuart", OutQuart},
    Curve{Ease::InOutQuart, "InOutQuart", InOutQuart},
    Curve{Ease::InQuint, "InQuint", InQuint},
    Curve{Ease::OutQuint, "OutQuint", OutQuint},
    Curve{Ease::InOutQuint, "InOutQuint", InOutQuint},
    Curve{Ease::InSine, "InSine", InSine},
    Curve{Ease::OutSine, "OutSine", OutSine},
    Curve{Ease::InOutSine, "InOutSine", InOutSine},
    Curve{Ease::InExpo, "InExpo", InExpo},
    Curve{Ease::OutExpo, "OutExpo", OutExpo},
    Curve{Ease::InOutExpo, "InOutExpo", InOutExpo},
    Curve{Ease::InCirc, "InCirc", InCirc},
    Curve{Ease::OutCirc, "OutCirc", OutCirc},
    Curve{Ease::InOutCirc, "InOutCirc", InOutCirc},
    Curve{Ease::InBack, "InBack", InBack},
    Curve{Ease::OutBack, "OutBack", OutBack},
    Curve{Ease::InOutBack, "InOutBack", InOutBack},
    Curve{Ease::InBounce, "InBounce", InBounce},
    Curve{Ease::OutBounce, "OutBounce", OutBounce},
    Curve{Ease::InOutBounce, "InOutBounce", InOutBounce},
    Curve{Ease::InElastic, "InElastic", InElastic},
    Curve{Ease::OutElastic, "OutElastic", OutElastic},
    Curve{Ease::InOutElastic, "InOutElastic", InOutElastic},
};

// Casting to size_t turns a negative value into a huge index, so one bound check covers both
// sides. Comparing the stored value as well means an entry out of order yields null rather than
// the wrong curve.
const Curve* FindCurve(Ease ease) {
    const auto index = static_cast<size_t>(ease);
    return index < kCurves.size() && kCurves[index].ease == ease ? &kCurves[index] : nullptr;
}

// The sizes must be compared first, because this form of std::equal reads as many characters from
// b as a has. tolower is undefined for negative char values, hence the casts.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The negated test also catches NaN, which compares false with everything, and turns it into 0. A
// value without a table entry falls back to OutQuad without logging.
float EvaluateEase(Ease ease, float t) {
    // The ends are pinned rather than computed: pow and sin do not land exactly on 0 and 1.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const Curve* curve = FindCurve(ease);
    return curve ? curve->fn(t) : OutQuad(t);
}

// Gives an empty view for a value without a table entry.
std::string_view EaseName(Ease ease) {
    const Curve* curve = FindCurve(ease);
    return curve ? curve->name : std::string_view{};
}

// Leaves out untouched when no name matches; ParseEase relies on this to keep its default.
bool TryParseEase(std::string_view name, Ease& out) {
    for (const Curve& curve : kCurves) {
        if (SameName(curve.name, name)) {
            out = curve.ease;
            return true;
        }
    }
    return false;
}

Ease ParseEase(std::string_view name) {
    Ease ease = kDefaultEase;
    if (!TryParseEase(name, ease)) Log::Error("Unknown ease \"" + std::string(name) + "\"");
    return ease;
}

}  // namespace engine
