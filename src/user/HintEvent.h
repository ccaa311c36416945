#pragma once
// The free-hint cooldown: one free hint per 24 hours of the device clock (DeviceClock). Part of
// User; the play screen calls Reset when it gives a free hint, then saves.
#include <nlohmann/json.hpp>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

class HintEvent {
public:
    static constexpr int ReceiveHourInterval = 24;

    HintEvent();                                         // last free hint 25 hours ago

    const engine::DateTime& receiveTime() const { return m_ReceiveTime; }
    void SetReceiveTime(const engine::DateTime& time) { m_ReceiveTime = time; }

    bool IsCanReceive() const;                           // 24 hours or more since the last free hint
    engine::TimeSpan GetLeftTime() const;                // 24 h - time since it
    void Reset();                                        // now, but only when the free hint was due

    nlohmann::ordered_json ToJson() const;               // {"receiveTime"}
    void ReadJson(const nlohmann::ordered_json& obj);

private:
    engine::DateTime m_ReceiveTime;
};
