#include "src/user/LobbyTimeEvent.h"

#include "engine/time/DeviceClock.h"
#include "src/data/TableManager.h"
#include "src/user/SaveJson.h"

// 30 hours is 108000 seconds, so a new player's gift is due at once for a cooldown up to that
// length.
LobbyTimeEvent::LobbyTimeEvent() : m_ReceiveTime(engine::DeviceClock::Now().AddHours(-30)) {}

bool LobbyTimeEvent::IsGet(const TableManager& tables) const {
    return (engine::DeviceClock::Now() - m_ReceiveTime).TotalSeconds() >=
           tables.GetCommon(CommonId::LobbyTimeEventCool);
}

int32_t LobbyTimeEvent::GetCoinAmount(const TableManager& tables) const { return tables.GetCommon(CommonId::LobbyTimeEventCoin); }

// Restarts the cooldown even when it has not run out, so the caller asks IsGet first.
void LobbyTimeEvent::Reset() { m_ReceiveTime = engine::DeviceClock::Now(); }

nlohmann::ordered_json LobbyTimeEvent::ToJson() const {
    nlohmann::ordered_json j;
    j["receiveTime"] = SaveJson::Write(m_ReceiveTime);
    return j;
}

void LobbyTimeEvent::ReadJson(const nlohmann::ordered_json& obj) { SaveJson::Read(obj, "receiveTime", m_ReceiveTime); }
