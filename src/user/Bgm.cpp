#include "src/user/Bgm.h"

#include "src/data/TableManager.h"
#include "src/user/SaveJson.h"

std::shared_ptr<const TBBgm> Bgm::GetTable() const { return TableManager::Instance().GetBgm(m_Id); }

bool Bgm::IsOwn() const {
    auto table = GetTable();
    if (!table) return false;
    switch (table->getCondition) {
        case GetCondtion::Default: return true;
        case GetCondtion::Gold: return m_GetParam > 0;
        case GetCondtion::Ad: return m_GetParam >= table->getConditionParam;
    }
    return false;
}

nlohmann::ordered_json Bgm::ToJson() const {
    nlohmann::ordered_json j;
    j["id"] = m_Id;
    j["getParam"] = m_GetParam;
    return j;
}

void Bgm::ReadJson(const nlohmann::ordered_json& obj) {
    SaveJson::Read(obj, "id", m_Id);
    SaveJson::Read(obj, "getParam", m_GetParam);
}
