#pragma once
// One music track: its clip name, how it is obtained and its title key.
// A read-only record: loaded once by TableManager, then shared (std::shared_ptr<const ...>) and
// never changed. FromJson reads the keys it knows and ignores the others.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "src/data/TableEnums.h"

struct TBBgm {
    static constexpr const char* FileName = "Bgm";   // the resource "Table/Bgm"

    int32_t id = 0;                                    // music-track id
    std::string resource;                              // clip name for the sound manager
    GetCondtion getCondition = GetCondtion::Default;   // how the track is obtained
    int32_t getConditionParam = 0;                     // price for Gold, videos for Ad
    int32_t bgmString = 0;                             // text key of the title

    static TBBgm FromJson(const nlohmann::json& row);   // one row; throws TableFormatError on a field of the wrong type
};
