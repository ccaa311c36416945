#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Main() { return Engine::Current().tweens(); }

Tween TweenManager::Punch(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                          const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Add(TweenValue::Punch(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity), duration);
}

Tween TweenManager::Add(std::unique_ptr<TweenValue> value, float duration) {
    auto record = std::make_shared<TweenRecord>(*this, std::move(value), duration);
    (m_Updating ? m_Pending : m_Tweens).push_back(record);
    return Tween(record);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (m_Updating) {
        Log::Error("TweenManager::Update called from inside a tween callback");
        return;
    }
    struct Stepping {
        bool& flag;
        explicit Stepping(bool& f) : flag(f) { flag = true; }
        ~Stepping() { flag = false; }
    };
    Sweep();
    {
        Stepping stepping(m_Updating);
        // m_Tweens does not grow while stepping (new tweens go to m_Pending); the copy of each
        // pointer keeps a tween alive while its own callbacks run.
        // New tweens without a delay take over their value first, so that the tween they replace
        // does not step once more; delayed ones start in turn below, after the tweens before them
        // in the list (a delayed scale that starts just as the first scale ends begins from its end).
        for (size_t i = 0; i < m_Tweens.size(); ++i) {
            std::shared_ptr<TweenRecord> record = m_Tweens[i];
            record->StartIfUndelayed();
        }
        for (size_t i = 0; i < m_Tweens.size(); ++i) {
            std::shared_ptr<TweenRecord> record = m_Tweens[i];
            record->Advance(scaledDelta, unscaledDelta);
        }
    }
    for (auto& record : m_Pending) m_Tweens.push_back(std::move(record));
    m_Pending.clear();
    Sweep();
}

int TweenManager::Kill(const void* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    for (const auto& record : Snapshot()) {
        if (!record->IsAlive() || !record->Animates(target)) continue;
        complete ? record->Complete() : record->Kill();
        ++killed;
    }
    Sweep();
    return killed;
}

void TweenManager::KillAll(bool complete) {
    for (const auto& record : Snapshot()) complete ? record->Complete() : record->Kill();
    Sweep();
}

bool TweenManager::IsTweening(const void* target) const {
    auto animates = [target](const auto& record) { return record->IsAlive() && record->Animates(target); };
    return std::any_of(m_Tweens.begin(), m_Tweens.end(), animates) ||
           std::any_of(m_Pending.begin(), m_Pending.end(), animates);
}

int TweenManager::ActiveCount() const {
    auto alive = [](const auto& record) { return record->IsAlive(); };
    return static_cast<int>(std::count_if(m_Tweens.begin(), m_Tweens.end(), alive) +
                            std::count_if(m_Pending.begin(), m_Pending.end(), alive));
}

void TweenManager::TakeOver(TweenRecord& starter) {
    // Snapshot: killing never adds tweens, but a pending list may be appended to meanwhile.
    for (const auto& record : Snapshot()) {
        if (record.get() == &starter || record->state() != TweenRecord::State::Playing) continue;
        if (record->Animates(starter.target(), starter.property())) record->Kill();
    }
}

std::vector<std::shared_ptr<TweenRecord>> TweenManager::Snapshot() const {
    std::vector<std::shared_ptr<TweenRecord>> all(m_Tweens);
    all.insert(all.end(), m_Pending.begin(), m_Pending.end());
    return all;
}

void TweenManager::Sweep() {
    // Ended tweens are dropped only outside the stepping loop, so that a tween completing or
    // killing itself from its own callback is never destroyed while that callback runs.
    if (m_Updating) return;
    std::erase_if(m_Tweens, [](const auto& record) { return !record->IsAlive(); });
}

}  // namespace engine
