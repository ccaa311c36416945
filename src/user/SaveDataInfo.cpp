/*
 * Puts the format version and the save time into the save and reads them back, the time as text.
 */
#include "src/user/SaveDataInfo.h"

#include "src/user/SaveJson.h"

nlohmann::ordered_json SaveDataInfo::ToJson() const {
    nlohmann::ordered_json j;
    j["ver"] = m_Ver;
    j["saveTime"] = SaveJson::Write(m_SaveTime);
    return j;
}

void SaveDataInfo::ReadJson(const nlohmann::ordered_json& obj) {
    SaveJson::Read(obj, "ver", m_Ver);
    SaveJson::Read(obj, "saveTime", m_SaveTime);
}
