/*
 * Reads one constant from its row; a row without an id stays CreateUserCoin, the enumeration's
 * value 0.
 */
#include "src/data/TBCommon.h"

#include <nlohmann/json.hpp>

#include "src/data/TableJson.h"

TBCommon TBCommon::FromJson(const nlohmann::json& row) {
    const nlohmann::json& obj = TableJson::Object(row);
    TBCommon r;
    if (const nlohmann::json* v = TableJson::Find(obj, "id")) r.id = TableEnums::ReadCommonId(*v, "id");
    TableJson::ReadFloat(obj, "value", r.value);
    return r;
}
