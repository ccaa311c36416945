#pragma once
// One named game constant. Every reader takes its value as an integer, truncated toward zero.
// A read-only record: loaded once by TableManager, then shared (std::shared_ptr<const ...>) and
// never changed. FromJson reads the keys it knows and ignores the others.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "src/data/TableEnums.h"

struct TBCommon {
    static constexpr const char* FileName = "Common";   // the resource "Table/Common"

    CommonId id = CommonId::CreateUserCoin;   // which constant
    float value = 0.0f;                       // its value

    static TBCommon FromJson(const nlohmann::json& row);   // one row; throws TableFormatError on a field of the wrong type
};
