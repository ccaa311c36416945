#pragma once
// The save text's stamp: a format version (always 0) and the time the cloud text was last made
// (the minimum value, unspecified, until then). Part of User.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/time/DateTime.h"

class SaveDataInfo {
public:
    int32_t ver() const { return m_Ver; }
    const engine::DateTime& saveTime() const { return m_SaveTime; }
    void SetSaveTime(const engine::DateTime& time) { m_SaveTime = time; }

    nlohmann::ordered_json ToJson() const;               // {"ver","saveTime"}
    void ReadJson(const nlohmann::ordered_json& obj);

private:
    int32_t m_Ver = 0;
    engine::DateTime m_SaveTime = engine::DateTime::MinValue();
};
