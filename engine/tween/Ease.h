#pragma once
// Named easing curves. Each curve maps the linear progress t of a tween (0 at its start, 1 at its
// end) to the eased progress; every curve gives exactly 0 at t = 0 and exactly 1 at t = 1, so a
// tween lands exactly on its end value. Back, elastic and bounce curves leave [0, 1] on the way.
// The curves are pure functions without state; nothing here knows about tweens.
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;  // what a tween uses when nothing else is set
inline constexpr float kBackOvershoot = 1.70158f;    // how far the back curves overshoot

float EvaluateEase(Ease ease, float t);               // eased progress; t is clamped to [0, 1] first
std::string_view EaseName(Ease ease);                 // "OutQuad" ...: the name layout files use
bool TryParseEase(std::string_view name, Ease& out);  // case-insensitive name; false when unknown
Ease ParseEase(std::string_view name);                // as TryParseEase; unknown: logs an error, gives kDefaultEase

}  // namespace engine
