/*
 * Remembers when the last free hint was given and measures the cooldown from that time.
 */
#include "src/user/HintEvent.h"

#include "engine/time/DeviceClock.h"
#include "src/user/SaveJson.h"

HintEvent::HintEvent() : m_ReceiveTime(engine::DeviceClock::Now().AddHours(-25)) {}

bool HintEvent::IsCanReceive() const {
    return (engine::DeviceClock::Now() - m_ReceiveTime).TotalHours() >= ReceiveHourInterval;
}

engine::TimeSpan HintEvent::GetLeftTime() const {
    // Ten hours after the hint this gives 14 hours; 25 hours after it, minus one hour.
    return engine::TimeSpan(ReceiveHourInterval * engine::TimeSpan::TicksPerHour) - (engine::DeviceClock::Now() - m_ReceiveTime);
}

void HintEvent::Reset() {
    // The check keeps an early call from restarting a cooldown that is still running.
    if (IsCanReceive()) m_ReceiveTime = engine::DeviceClock::Now();
}

nlohmann::ordered_json HintEvent::ToJson() const {
    nlohmann::ordered_json j;
    j["receiveTime"] = SaveJson::Write(m_ReceiveTime);
    return j;
}

void HintEvent::ReadJson(const nlohmann::ordered_json& obj) { SaveJson::Read(obj, "receiveTime", m_ReceiveTime); }
