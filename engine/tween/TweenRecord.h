#pragma once
// One tween's settings and clock: how long it waits, how its passes run, where it is now, and
// what it calls back. The TweenManager owns every record (Tween handles see it weakly) and steps
// it once per frame; the record writes its value through its TweenValue. A record never removes
// itself from the manager: killing or completing only changes its state, and the manager drops
// ended records at a known point of its step.
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class TweenManager;

class TweenRecord {
public:
    enum class State { Waiting, Playing, Completed, Killed };  // Waiting: its delay has not run out

    TweenRecord(TweenManager& manager, std::unique_ptr<TweenValue> value, float duration);
    TweenRecord(const TweenRecord&) = delete;
    TweenRecord& operator=(const TweenRecord&) = delete;

    void SetEase(Ease ease) { m_Ease = ease; }
    void SetDelay(float seconds);                       // only before it has started
    void SetLoops(int count, LoopType type);
    void SetTarget(const void* target, int property) { m_Target = target; m_Property = property; }
    void SetUnscaled(bool unscaled) { m_Unscaled = unscaled; }
    void SetOwner(std::weak_ptr<const void> token);
    void SetOnUpdate(std::function<void()> callback) { m_OnUpdate = std::move(callback); }
    void SetOnComplete(std::function<void()> callback) { m_OnComplete = std::move(callback); }
    void SetPaused(bool paused) { m_Paused = paused; }
    void From(const TweenStart* start);                 // nullptr: from the end to the current value

    State state() const { return m_State; }
    bool IsAlive() const;                               // Waiting or Playing, owner still there
    bool paused() const { return m_Paused; }
    const void* target() const { return m_Target; }
    int property() const { return m_Property; }
    bool Animates(const void* target) const { return target && m_Target == target; }
    bool Animates(const void* target, int property) const { return Animates(target) && m_Property == property; }

    void StartIfUndelayed();                            // a tween without delay takes over before anything steps (manager only)
    void Advance(float scaledDelta, float unscaledDelta);  // one frame of the tween's clock (manager only)
    void Complete();                                    // final value, OnUpdate, OnComplete; then ended
    void Kill();                                        // ended now, without callbacks

private:
    bool OwnerExpired() const { return m_HasOwner && m_Owner.expired(); }
    void Start();                                       // takes over its value: replaces the running tween, reads the start
    void Render();                                      // writes the value for m_Elapsed; completes at the end
    void Finish();                                      // writes the final value and ends with callbacks
    void ApplyPass(double pass, double p);              // writes the value at progress p of pass `pass` (0-based)
    void Call(const std::function<void()>& callback);   // a callback, unless the owner has gone meanwhile

    TweenManager& m_Manager;
    std::unique_ptr<TweenValue> m_Value;
    double m_Duration;                                  // of one pass, seconds
    double m_Delay = 0.0;
    double m_DelayElapsed = 0.0;
    double m_Elapsed = 0.0;                             // since the start, delay excluded
    int m_Loops = 1;                                    // -1: for ever
    LoopType m_LoopType = LoopType::Restart;
    Ease m_Ease = kDefaultEase;
    State m_State = State::Waiting;
    bool m_HasStart = false;                            // From() gave the start already
    bool m_Unscaled = false;
    bool m_Paused = false;
    bool m_HasOwner = false;
    std::weak_ptr<const void> m_Owner;
    const void* m_Target = nullptr;
    int m_Property = 0;
    std::function<void()> m_OnUpdate;
    std::function<void()> m_OnComplete;
};

}  // namespace engine
