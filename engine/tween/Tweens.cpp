/*
 * Tweens plain values that have no object behind them. The running value sits in shared storage
 * held by the getter and setter passed to the manager, so it lives as long as they do. The typed
 * functions all go through one template.
 */
#include "engine/tween/Tweens.h"

#include <memory>

namespace engine {

namespace {

template <class T, class OnValue>
Tween Plain(const T& from, const T& to, float duration, OnValue onValue, TweenManager& manager) {
    auto value = std::make_shared<T>(from);
    auto get = [value] { return *value; };
    // The value is stored before onValue runs, so the getter already agrees with what the callback
    // is told.
    auto set = [value, onValue = std::move(onValue)](const T& v) {
        *value = v;
        // Calling an empty std::function would throw.
        if (onValue) onValue(v);
    };
    return manager.To<T>(get, set, to, duration);
}

}  // namespace

Tween TweenFloat(float from, float to, float duration, std::function<void(float)> onValue, TweenManager& manager) {
    return Plain<float>(from, to, duration, std::move(onValue), manager);
}

Tween TweenVector2(const glm::vec2& from, const glm::vec2& to, float duration, std::function<void(const glm::vec2&)> onValue,
                   TweenManager& manager) {
    return Plain<glm::vec2>(from, to, duration, std::move(onValue), manager);
}

Tween TweenColor(const glm::vec4& from, const glm::vec4& to, float duration, std::function<void(const glm::vec4&)> onValue,
                 TweenManager& manager) {
    return Plain<glm::vec4>(from, to, duration, std::move(onValue), manager);
}

// Searches the main manager alone; tweens started on a different manager are not reached.
int KillTweens(const void* target, bool complete) { return TweenManager::Main().Kill(target, complete); }

}  // namespace engine
