#pragma once
// Everything a game file needs for tweens in one include: easing curves, handles, the manager,
// the transform shortcuts, and shortcuts for plain values on the game's manager. The plain-value
// shortcuts keep their running value inside the tween; they never touch memory of the caller's.
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// A number tweened from `from` to `to`, every value handed to onValue (fades, counters, blur).
Tween TweenFloat(float from, float to, float duration, std::function<void(float)> onValue,
                 TweenManager& manager = TweenManager::Main());
// The same for 2D vectors (anchored positions) and colours.
Tween TweenVector2(const glm::vec2& from, const glm::vec2& to, float duration, std::function<void(const glm::vec2&)> onValue,
                   TweenManager& manager = TweenManager::Main());
Tween TweenColor(const glm::vec4& from, const glm::vec4& to, float duration, std::function<void(const glm::vec4&)> onValue,
                 TweenManager& manager = TweenManager::Main());
int KillTweens(const void* target, bool complete = false);  // every tween of that target on the game's manager

}  // namespace engine
