#include "src/user/Card.h"

#include "src/data/TableManager.h"
#include "src/user/SaveJson.h"

std::shared_ptr<const TBCard> Card::GetTable() const { return TableManager::Instance().GetCard(m_Id); }

bool Card::IsOwn() const {
    auto table = GetTable();
    if (!table) return false;
    switch (table->getCondition) {
        case GetCondtion::Default: return true;
        case GetCondtion::Gold: return m_GetParam > 0;
        case GetCondtion::Ad: return m_GetParam >= table->getConditionParam;
    }
    return false;
}

nlohmann::ordered_json Card::ToJson() const {
    nlohmann::ordered_json j;
    j["id"] = m_Id;
    j["getParam"] = m_GetParam;
    return j;
}

void Card::ReadJson(const nlohmann::ordered_json& obj) {
    SaveJson::Read(obj, "id", m_Id);
    SaveJson::Read(obj, "getParam", m_GetParam);
}
