#include "src/data/TBStage.h"

#include <nlohmann/json.hpp>

#include "src/data/TableJson.h"

TBStage TBStage::FromJson(const nlohmann::json& row) {
    const nlohmann::json& obj = TableJson::Object(row);
    TBStage r;
    TableJson::ReadInt(obj, "id", r.id);
    TableJson::ReadInt(obj, "landId", r.landId);
    TableJson::ReadString(obj, "resource", r.resource);
    if (const nlohmann::json* v = TableJson::Find(obj, "stageCondition")) r.stageCondition = TableEnums::ReadStageCondition(*v, "stageCondition");
    if (const nlohmann::json* v = TableJson::Find(obj, "kind")) r.kind = TableEnums::ReadStageKind(*v, "kind");
    TableJson::ReadInt(obj, "scriptString", r.scriptString);
    TableJson::ReadInt(obj, "star1", r.star1);
    TableJson::ReadInt(obj, "star2", r.star2);
    TableJson::ReadInt(obj, "star3", r.star3);
    TableJson::ReadInt(obj, "rewardMax", r.rewardMax);
    TableJson::ReadInt(obj, "firstOpenCoin", r.firstOpenCoin);
    return r;
}
