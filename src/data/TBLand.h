#pragma once
// One land of the land table: its scene, name and description keys, whether it is in use, and its owner.
// A read-only record: loaded once by TableManager, then shared (std::shared_ptr<const ...>) and
// never changed. FromJson reads the keys it knows and ignores the others.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "src/data/TableEnums.h"

struct TBLand {
    static constexpr const char* FileName = "Land";   // the resource "Table/Land"

    int32_t id = 0;             // land id, unique
    std::string resource;       // name of the land's scene
    int32_t landName = 0;       // text key of the name
    int32_t landDesc = 0;       // text key of the description
    bool isUse = false;         // takes part in the game
    int32_t ownerStageId = 0;   // stage whose resource names the land's owner

    static TBLand FromJson(const nlohmann::json& row);   // one row; throws TableFormatError on a field of the wrong type
};
