#pragma once
// A weak handle to one running tween, and the fluent way to set it up:
//   DOScale(t, 1.2f, 0.4f).SetEase(Ease::OutQuart).OnComplete([] { ... });
// The TweenManager owns the tween; a handle only points at it. Once the tween has completed or
// been killed the handle reads as inactive and every call on it does nothing, so screens may keep
// a handle to their running fade ("tween or none") and kill it without checking. A handle never
// keeps a tween alive and never owns what the tween animates. From() takes over its value at once
// from a tween running on the same target and property, so set the target before calling it (the
// transform shortcuts do).
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class TweenRecord;

enum class LoopType {
    Restart,      // every pass runs from the start to the end again
    Yoyo,         // passes run forwards and backwards in turn (the curve played in reverse)
    Incremental,  // every pass carries on from where the last one ended
};

class Tween {
public:
    Tween() = default;                                   // an empty handle: inactive, calls do nothing
    explicit Tween(std::weak_ptr<TweenRecord> record) : m_Record(std::move(record)) {}

    Tween& SetEase(Ease ease);                           // the curve of every pass (default OutQuad)
    Tween& SetDelay(float seconds);                      // waits this long (in the tween's time) before it starts
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);  // passes in all; -1 runs for ever
    Tween& From();                                       // runs from the end value to the current one; writes the start at once
    Tween& From(float start);                            // runs from `start` to the end value; writes it at once
    Tween& From(const glm::vec2& start);
    Tween& From(const glm::vec3& start);                 // a rotation tween reads this as Euler degrees
    Tween& From(const glm::vec4& start);
    Tween& From(const glm::quat& start);
    Tween& OnUpdate(std::function<void()> callback);     // after every value written, the last one included
    Tween& OnComplete(std::function<void()> callback);   // once, when the last pass ends (or on Complete())
    Tween& SetTarget(const void* target, int property = 0);  // what it animates: for kill-by-target and replacement
    Tween& SetUpdate(bool unscaledTime);                 // true: runs (and waits its delay) in unscaled time
    Tween& SetOwner(std::weak_ptr<const void> token);    // once the token expires the tween goes silently

    void Kill(bool complete = false);                    // stops now; with complete, jumps to the end first (with callbacks)
    void Complete();                                     // jumps to the final value, calls OnUpdate and OnComplete, ends
    void Pause();                                        // stops the clock of the tween; it stays active
    void Play();                                         // resumes a paused tween
    bool IsActive() const;                               // neither completed nor killed (waiting or running)
    bool IsPlaying() const;                              // active and not paused

private:
    Tween& SetFrom(const TweenStart& start);
    std::weak_ptr<TweenRecord> m_Record;
};

}  // namespace engine
