#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// Frame times arrive as floats and add up in double; a tween whose time is within this much of a
// pass's end counts as having reached it, so that 30 steps of 1/60 s end a 0.5 s tween on the
// 30th step and not on a 31st.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

TweenRecord::TweenRecord(TweenManager& manager, std::unique_ptr<TweenValue> value, float duration)
    : m_Manager(manager), m_Value(std::move(value)), m_Duration(std::max(0.0, static_cast<double>(duration))) {}

void TweenRecord::SetDelay(float seconds) {
    if (m_State == State::Waiting) m_Delay = std::max(0.0, static_cast<double>(seconds));
}

void TweenRecord::SetLoops(int count, LoopType type) {
    m_Loops = count < 0 ? -1 : std::max(1, count);
    m_LoopType = type;
}

void TweenRecord::SetOwner(std::weak_ptr<const void> token) {
    m_HasOwner = true;
    m_Owner = std::move(token);
}

bool TweenRecord::IsAlive() const {
    return (m_State == State::Waiting || m_State == State::Playing) && !OwnerExpired();
}

void TweenRecord::From(const TweenStart* start) {
    if (!IsAlive()) return;
    if (m_State != State::Waiting) {
        Log::Error("Tween: From() after the tween has started has no effect");
        return;
    }
    const bool accepted = start ? m_Value->SetStart(*start) : m_Value->SwapStartWithEnd();
    if (!accepted) {
        Log::Error("Tween: this tween takes no start value of that kind");
        return;
    }
    m_HasStart = true;
    // The value now shows this tween's start: a tween still running on it would overwrite it.
    m_Manager.TakeOver(*this);
}

void TweenRecord::StartIfUndelayed() {
    if (m_State == State::Waiting && m_Delay <= 0.0 && !m_Paused && !OwnerExpired()) Start();
}

void TweenRecord::Advance(float scaledDelta, float unscaledDelta) {
    if (m_State != State::Waiting && m_State != State::Playing) return;
    if (OwnerExpired()) {
        m_State = State::Killed;
        return;
    }
    if (m_Paused) return;
    double delta = std::max(0.0, static_cast<double>(m_Unscaled ? unscaledDelta : scaledDelta));
    if (m_State == State::Waiting) {
        m_DelayElapsed += delta;
        if (m_DelayElapsed + kTimeEpsilon < m_Delay) return;
        // Time beyond the delay already counts for the tween itself.
        delta = std::max(0.0, m_DelayElapsed - m_Delay);
        Start();
        if (m_State != State::Playing) return;
    }
    m_Elapsed += delta;
    Render();
}

void TweenRecord::Complete() {
    if (m_State != State::Waiting && m_State != State::Playing) return;
    if (OwnerExpired()) {
        m_State = State::Killed;
        return;
    }
    if (m_State == State::Waiting) Start();
    if (m_State == State::Playing) Finish();
}

void TweenRecord::Kill() {
    if (m_State == State::Waiting || m_State == State::Playing) m_State = State::Killed;
}

void TweenRecord::Start() {
    m_State = State::Playing;
    m_Manager.TakeOver(*this);
    if (!m_HasStart) m_Value->CaptureStart();
    m_HasStart = true;
}

void TweenRecord::Render() {
    if (m_Duration <= 0.0 || (m_Loops > 0 && m_Elapsed + kTimeEpsilon >= m_Duration * m_Loops)) {
        Finish();
        return;
    }
    const double pass = std::floor((m_Elapsed + kTimeEpsilon) / m_Duration);
    const double p = std::clamp((m_Elapsed - pass * m_Duration) / m_Duration, 0.0, 1.0);
    ApplyPass(pass, p);
    Call(m_OnUpdate);
}

void TweenRecord::Finish() {
    double last = 0.0;
    if (m_Loops > 0) {
        last = m_Loops - 1;
    } else if (m_Duration > 0.0) {
        // A tween that loops for ever completes at the end of the pass it is in.
        last = std::floor((m_Elapsed + kTimeEpsilon) / m_Duration);
    }
    m_State = State::Completed;
    ApplyPass(last, 1.0);
    Call(m_OnUpdate);
    Call(m_OnComplete);
}

void TweenRecord::ApplyPass(double pass, double p) {
    const bool backwards = m_LoopType == LoopType::Yoyo && std::fmod(pass, 2.0) == 1.0;
    const double offset = m_LoopType == LoopType::Incremental ? std::min(pass, double(std::numeric_limits<int>::max())) : 0.0;
    m_Value->Apply(static_cast<float>(backwards ? 1.0 - p : p), static_cast<int>(offset), m_Ease);
}

void TweenRecord::Call(const std::function<void()>& callback) {
    if (!callback || OwnerExpired()) return;
    // A copy: the callback may replace itself on this tween while it runs.
    std::function<void()> run = callback;
    run();
}

}  // namespace engine
