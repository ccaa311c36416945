/*
 * Decides ownership from a condition and the stored counter, and saves that counter with the id.
 */
#include "src/user/CollectibleProgress.h"

#include "src/user/SaveJson.h"

bool CollectibleProgress::Owns(GetCondtion condition, int32_t needed) const {
    switch (condition) {
        case GetCondtion::Default: return true;
        case GetCondtion::Gold: return m_GetParam > 0;
        // With 3 needed, a getParam of 2 is not enough and 3 is.
        case GetCondtion::Ad: return m_GetParam >= needed;
    }
    // Reached only by a condition value outside the three cases, which counts as not owned.
    return false;
}

nlohmann::ordered_json CollectibleProgress::ToJson() const {
    nlohmann::ordered_json j;
    j["id"] = m_Id;
    j["getParam"] = m_GetParam;
    return j;
}

void CollectibleProgress::ReadJson(const nlohmann::ordered_json& obj) {
    SaveJson::Read(obj, "id", m_Id);
    SaveJson::Read(obj, "getParam", m_GetParam);
}
