#include "src/user/Stage.h"

#include "src/user/Global.h"
#include "src/data/TableManager.h"
#include "src/user/SaveJson.h"

Stage::Stage(int32_t id) : m_Id(id), m_PlayTime(Global::PlayMaxTime) {}

int32_t Stage::GetStar(const TableManager& tables, int32_t timeSec) {
    if (timeSec <= tables.GetCommon(CommonId::LimitTimeStar3)) return 3;
    if (timeSec <= tables.GetCommon(CommonId::LImitTimeStar2)) return 2;
    if (timeSec <= Global::PlayMaxTime) return 1;
    return 0;
}

std::shared_ptr<const TBStage> Stage::GetTable(const TableManager& tables) const { return tables.GetStage(m_Id); }

nlohmann::ordered_json Stage::ToJson() const {
    nlohmann::ordered_json j;
    j["id"] = m_Id;
    j["pc"] = m_PaidCoin;
    j["pt"] = m_PlayTime;
    j["st"] = m_Star;
    return j;
}

void Stage::ReadJson(const nlohmann::ordered_json& obj) {
    SaveJson::Read(obj, "id", m_Id);
    SaveJson::Read(obj, "pc", m_PaidCoin);
    SaveJson::Read(obj, "pt", m_PlayTime);
    SaveJson::Read(obj, "st", m_Star);
}
