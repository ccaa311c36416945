#include "src/user/AttendanceEvent.h"

#include "engine/time/DeviceClock.h"
#include "src/data/TableManager.h"
#include "src/user/SaveJson.h"

AttendanceEvent::AttendanceEvent() : m_ReceiveTime(engine::DeviceClock::Now().AddHours(-25)) {}

bool AttendanceEvent::IsCanReceive() const {
    return (engine::DeviceClock::Now() - m_ReceiveTime).TotalHours() >= ReceiveHourInterval;
}

engine::TimeSpan AttendanceEvent::GetLeftTime() const {
    return engine::TimeSpan(ReceiveHourInterval * engine::TimeSpan::TicksPerHour) - (engine::DeviceClock::Now() - m_ReceiveTime);
}

int32_t AttendanceEvent::GetCoin(const TableManager& tables) const {
    const int64_t amount = int64_t(tables.GetCommon(CommonId::AttendanceEventCoinFirst)) +
                           int64_t(tables.GetCommon(CommonId::AttendanceEventCoinAdd)) * m_ReceiveCount;
    return static_cast<int32_t>(amount);
}

int32_t AttendanceEvent::ResetCoin(const TableManager& tables) {
    if (!IsCanReceive()) return 0;
    const int32_t amount = GetCoin(tables);
    m_ReceiveTime = engine::DeviceClock::Now();
    m_ReceiveCount = m_ReceiveCount >= 0 && m_ReceiveCount < CycleLength - 1 ? m_ReceiveCount + 1 : 0;
    return amount;
}

nlohmann::ordered_json AttendanceEvent::ToJson() const {
    nlohmann::ordered_json j;
    j["receiveTime"] = SaveJson::Write(m_ReceiveTime);
    j["receiveCount"] = m_ReceiveCount;
    return j;
}

void AttendanceEvent::ReadJson(const nlohmann::ordered_json& obj) {
    SaveJson::Read(obj, "receiveTime", m_ReceiveTime);
    SaveJson::Read(obj, "receiveCount", m_ReceiveCount);
}

void AttendanceEvent::RepairLoaded(std::vector<std::string>& fixes) {
    if (m_ReceiveCount < 0 || m_ReceiveCount >= CycleLength) {
        fixes.push_back("attendance count " + std::to_string(m_ReceiveCount) + " set to 0");
        m_ReceiveCount = 0;
    }
}
