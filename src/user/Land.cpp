#include "src/user/Land.h"

#include "src/data/TableManager.h"
#include "src/user/SaveJson.h"

std::shared_ptr<const TBLand> Land::GetTable(const TableManager& tables) const { return tables.GetLand(m_Id); }

nlohmann::ordered_json Land::ToJson() const {
    nlohmann::ordered_json j;
    j["id"] = m_Id;
    return j;
}

void Land::ReadJson(const nlohmann::ordered_json& obj) { SaveJson::Read(obj, "id", m_Id); }
