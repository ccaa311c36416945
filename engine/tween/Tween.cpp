/*
 * Forwards each call on a handle to the tween's record, if that still exists. Every method locks
 * the weak pointer first, which keeps the record alive until the call returns, even if a callback
 * ends the tween. The setters return the handle itself, so calls chain on an empty handle too.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenRecord.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    if (auto record = m_Record.lock()) record->SetEase(ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto record = m_Record.lock()) record->SetDelay(seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto record = m_Record.lock()) record->SetLoops(count, type);
    return *this;
}

Tween& Tween::From() {
    // Null tells the record that no start was given, so it swaps the current and end values
    // instead.
    if (auto record = m_Record.lock()) record->From(nullptr);
    return *this;
}

Tween& Tween::From(float start) { return SetFrom(start); }
Tween& Tween::From(const glm::vec2& start) { return SetFrom(start); }
Tween& Tween::From(const glm::vec3& start) { return SetFrom(start); }
Tween& Tween::From(const glm::vec4& start) { return SetFrom(start); }
Tween& Tween::From(const glm::quat& start) { return SetFrom(start); }

Tween& Tween::SetFrom(const TweenStart& start) {
    // The address refers to the caller's temporary and is valid only during this call.
    if (auto record = m_Record.lock()) record->From(&start);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto record = m_Record.lock()) record->SetOnUpdate(std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // On an expired handle the callback is dropped without being called.
    if (auto record = m_Record.lock()) record->SetOnComplete(std::move(callback));
    return *this;
}

Tween& Tween::SetTarget(const void* target, int property) {
    if (auto record = m_Record.lock()) record->SetTarget(target, property);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto record = m_Record.lock()) record->SetUnscaled(unscaledTime);
    return *this;
}

Tween& Tween::SetOwner(std::weak_ptr<const void> token) {
    if (auto record = m_Record.lock()) record->SetOwner(std::move(token));
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto record = m_Record.lock()) complete ? record->Complete() : record->Kill();
}

void Tween::Complete() {
    if (auto record = m_Record.lock()) record->Complete();
}

void Tween::Pause() {
    // Locking alone is not enough: an ended record can stay in the manager's list until the next
    // sweep, so IsAlive is asked as well.
    if (auto record = m_Record.lock(); record && record->IsAlive()) record->SetPaused(true);
}

void Tween::Play() {
    if (auto record = m_Record.lock(); record && record->IsAlive()) record->SetPaused(false);
}

bool Tween::IsActive() const {
    auto record = m_Record.lock();
    return record && record->IsAlive();
}

// Also true while the tween is waiting out its delay.
bool Tween::IsPlaying() const {
    auto record = m_Record.lock();
    return record && record->IsAlive() && !record->paused();
}

}  // namespace engine
