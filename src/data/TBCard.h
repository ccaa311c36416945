#pragma once
// One collectible card: face and back pictures and how it is obtained.
// A read-only record: loaded once by TableManager, then shared (std::shared_ptr<const ...>) and
// never changed. FromJson reads the keys it knows and ignores the others.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "src/data/TableEnums.h"

struct TBCard {
    static constexpr const char* FileName = "Card";   // the resource "Table/Card"

    int32_t id = 0;                                    // card id
    std::string frontResource;                         // face picture, "Card/" + name
    std::string backResource;                          // back picture, "Card/" + name
    GetCondtion getCondition = GetCondtion::Default;   // how the card is obtained
    int32_t getConditionParam = 0;                     // price for Gold, videos for Ad

    static TBCard FromJson(const nlohmann::json& row);   // one row; throws TableFormatError on a field of the wrong type
};
