/*
 * Fills a land record from one JSON row; without isUse the land stays out of use, and a row that
 * is not an object throws before a field is read.
 */
#include "src/data/TBLand.h"

#include <nlohmann/json.hpp>

#include "src/data/TableJson.h"

TBLand TBLand::FromJson(const nlohmann::json& row) {
    const nlohmann::json& obj = TableJson::Object(row);
    TBLand r;
    TableJson::ReadInt(obj, "id", r.id);
    TableJson::ReadString(obj, "resource", r.resource);
    TableJson::ReadInt(obj, "landName", r.landName);
    TableJson::ReadInt(obj, "landDesc", r.landDesc);
    TableJson::ReadBool(obj, "isUse", r.isUse);
    TableJson::ReadInt(obj, "ownerStageId", r.ownerStageId);
    return r;
}
