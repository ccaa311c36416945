/*
 * Builds a card record from one JSON row with the TableJson readers; the first bad field throws,
 * so a half-read card does not leave FromJson.
 */
#include "src/data/TBCard.h"

#include <nlohmann/json.hpp>

#include "src/data/TableJson.h"

TBCard TBCard::FromJson(const nlohmann::json& row) {
    const nlohmann::json& obj = TableJson::Object(row);
    TBCard r;
    TableJson::ReadInt(obj, "id", r.id);
    TableJson::ReadString(obj, "frontResource", r.frontResource);
    TableJson::ReadString(obj, "backResource", r.backResource);
    if (const nlohmann::json* v = TableJson::Find(obj, "getCondition")) r.getCondition = TableEnums::ReadGetCondtion(*v, "getCondition");
    TableJson::ReadInt(obj, "getConditionParam", r.getConditionParam);
    return r;
}
