#pragma once
// The daily attendance gift: due 24 hours after the last receipt, paying First + Add x the
// position in a seven-step cycle. Times are the device clock's local time (DeviceClock), so moving
// the clock moves the gift. Part of User; the caller adds the coins and saves.
#include <cstdint>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

class TableManager;

class AttendanceEvent {
public:
    static constexpr int ReceiveHourInterval = 24;
    static constexpr int32_t CycleLength = 7;

    AttendanceEvent();                                   // last receipt 25 hours ago: due at once

    const engine::DateTime& receiveTime() const { return m_ReceiveTime; }
    int32_t receiveCount() const { return m_ReceiveCount; }
    void SetReceiveTime(const engine::DateTime& time) { m_ReceiveTime = time; }
    void SetReceiveCount(int32_t count) { m_ReceiveCount = count; }

    bool IsCanReceive() const;                           // 24 hours or more since the last receipt
    engine::TimeSpan GetLeftTime() const;                // 24 h - time since the receipt; <= 0 when due
    int32_t GetCoin(const TableManager& tables) const;                           // today's amount
    int32_t ResetCoin(const TableManager& tables);                               // takes the gift: its amount, or 0 when not due

    nlohmann::ordered_json ToJson() const;               // {"receiveTime","receiveCount"}
    void ReadJson(const nlohmann::ordered_json& obj);
    void RepairLoaded(std::vector<std::string>& fixes);  // a count outside the cycle starts the cycle again

private:
    engine::DateTime m_ReceiveTime;
    int32_t m_ReceiveCount = 0;
};
