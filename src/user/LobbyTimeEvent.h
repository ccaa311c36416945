#pragma once
// The lobby's timed coin gift: available again LobbyTimeEventCool seconds after it was taken.
// Local device-clock times (DeviceClock). Part of User; the lobby adds the coins and saves.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/time/DateTime.h"

class TableManager;

class LobbyTimeEvent {
public:
    LobbyTimeEvent();                                    // taken 30 hours ago

    const engine::DateTime& receiveTime() const { return m_ReceiveTime; }
    void SetReceiveTime(const engine::DateTime& time) { m_ReceiveTime = time; }

    bool IsGet(const TableManager& tables) const;                                // the cooldown (seconds, from the table) has passed
    int32_t GetCoinAmount(const TableManager& tables) const;                     // LobbyTimeEventCoin
    void Reset();                                        // taken now

    nlohmann::ordered_json ToJson() const;               // {"receiveTime"}
    void ReadJson(const nlohmann::ordered_json& obj);

private:
    engine::DateTime m_ReceiveTime;
};
