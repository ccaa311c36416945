#pragma once
// One land the player may enter: only its id. Owned by PlayStage's open-land dictionary.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "src/data/TBLand.h"

class TableManager;

class Land {
public:
    explicit Land(int32_t id) : m_Id(id) {}

    int32_t id() const { return m_Id; }
    std::shared_ptr<const TBLand> GetTable(const TableManager& tables) const;   // the table row with this id, or null

    nlohmann::ordered_json ToJson() const;                 // {"id"}
    void ReadJson(const nlohmann::ordered_json& obj);

private:
    int32_t m_Id;
};
