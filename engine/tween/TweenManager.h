#pragma once
// Runs every tween. The frame loop calls Update once per frame, after routines and before
// LateUpdate. Each Engine owns one (Main() is the current engine's); tests may also make their own
// manager and step it on a fixed clock.
//
// Callbacks may start and kill tweens, themselves included, while Update is stepping: a tween
// started during Update waits in a pending list and first steps in the next Update (a From()
// value is written at once all the same); a killed or completed tween stays in the list, ended,
// until the end of the step. Outside Update a new tween joins at once and first steps in the next
// Update. Only one tween animates a (target, property) pair at a time: when a tween starts (at the
// beginning of its first Update, or when its delay runs out) or writes its From() value, the tween
// already running on that pair is killed, so a scale and a rotation of one object run side by side
// while a second scale replaces the first.
// The manager owns its tweens; it never owns or reads the targets, which are only keys.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class TweenRecord;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Main();                        // the current engine's, stepped by its frame loop

    // A tween of a float, 2D/3D vector, colour or rotation from its current value (read when it
    // starts) to `end` over `duration` seconds. Rotations turn the shortest way.
    template <class T>
    Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(const T&)>> setter,
             const T& end, float duration);
    // A shake about the current value that returns exactly to it: max(2, int(vibrato * duration))
    // legs towards +punch and -punch * elasticity in turn, their strength falling linearly to zero.
    Tween Punch(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, const glm::vec3& punch,
                float duration, int vibrato = 10, float elasticity = 1.0f);

    void Update(float scaledDelta, float unscaledDelta);  // steps every tween once; not from a tween callback
    int Kill(const void* target, bool complete = false);  // every tween of that target; returns how many
    void KillAll(bool complete = false);                // every tween
    bool IsTweening(const void* target) const;          // some active tween animates that target
    int ActiveCount() const;                            // active tweens, pending ones included

private:
    friend class TweenRecord;
    Tween Add(std::unique_ptr<TweenValue> value, float duration);
    void TakeOver(TweenRecord& starter);                // kills the other running tweens of starter's pair
    std::vector<std::shared_ptr<TweenRecord>> Snapshot() const;
    void Sweep();                                       // drops ended tweens

    std::vector<std::shared_ptr<TweenRecord>> m_Tweens;
    std::vector<std::shared_ptr<TweenRecord>> m_Pending;  // started during Update
    bool m_Updating = false;
};

template <class T>
Tween TweenManager::To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                      std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>,
                  "tweens animate float, glm::vec2, glm::vec3, glm::vec4 or glm::quat values");
    return Add(TweenValue::Lerp<T>(std::move(getter), std::move(setter), end), duration);
}

}  // namespace engine
