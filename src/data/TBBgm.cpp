/*
 * Turns one JSON row into a track record; a key the row lacks keeps the field's default, so a row
 * without getCondition counts as a Default track.
 */
#include "src/data/TBBgm.h"

#include <nlohmann/json.hpp>

#include "src/data/TableJson.h"

TBBgm TBBgm::FromJson(const nlohmann::json& row) {
    const nlohmann::json& obj = TableJson::Object(row);
    TBBgm r;
    TableJson::ReadInt(obj, "id", r.id);
    TableJson::ReadString(obj, "resource", r.resource);
    if (const nlohmann::json* v = TableJson::Find(obj, "getCondition")) r.getCondition = TableEnums::ReadGetCondtion(*v, "getCondition");
    TableJson::ReadInt(obj, "getConditionParam", r.getConditionParam);
    TableJson::ReadInt(obj, "bgmString", r.bgmString);
    return r;
}
