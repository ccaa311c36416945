#pragma once
// One stage of the stage table: its land, picture, condition, way of playing, story line, coins per grade, payout cap and opening price.
// A read-only record: loaded once by TableManager, then shared (std::shared_ptr<const ...>) and
// never changed. FromJson reads the keys it knows and ignores the others.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "src/data/TableEnums.h"

struct TBStage {
    static constexpr const char* FileName = "Stage";   // the resource "Table/Stage"

    int32_t id = 0;                                           // stage id, unique
    int32_t landId = 0;                                       // land the stage belongs to
    std::string resource;                                     // picture model "Model2D/" + resource; also its decoration object in the land
    StageCondition stageCondition = StageCondition::Normal;   // kind of stage
    StageKind kind = StageKind::Classic;                      // how it plays; a row without "kind" is Classic
    int32_t scriptString = 0;                                 // text key of the owner's line after the first solve
    int32_t star1 = 0;                                        // coins for a 1-star solve
    int32_t star2 = 0;                                        // coins for a 2-star solve
    int32_t star3 = 0;                                        // coins for a 3-star solve
    int32_t rewardMax = 0;                                    // most coins the stage pays over all its solves
    int32_t firstOpenCoin = 0;                                // price of the first start; 0 is free

    static TBStage FromJson(const nlohmann::json& row);   // one row; throws TableFormatError on a field of the wrong type
};
