/*
 * Takes the moment of construction as the first start until ReadJson or SetAppStartTime replaces
 * it.
 */
#include "src/user/History.h"

#include "engine/time/DeviceClock.h"
#include "src/user/SaveJson.h"

History::History() : m_AppStartTime(engine::DeviceClock::Now()) {}

// The current time comes from the device clock, so moving that clock changes the result.
engine::TimeSpan History::GetTotalPlayedTime() const { return engine::DeviceClock::Now() - m_AppStartTime; }

nlohmann::ordered_json History::ToJson() const {
    nlohmann::ordered_json j;
    j["appStartTime"] = SaveJson::Write(m_AppStartTime);
    j["isShowReview"] = m_IsShowReview;
    return j;
}

void History::ReadJson(const nlohmann::ordered_json& obj) {
    SaveJson::Read(obj, "appStartTime", m_AppStartTime);
    SaveJson::Read(obj, "isShowReview", m_IsShowReview);
}
