#pragma once
// The player's progress towards owning one collectible (a card or a music track): buys with coins
// (Gold) or rewarded videos watched (Ad). Having a record does not mean owning the item: the
// item's table row decides, through OwnedBy.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "src/data/TableEnums.h"

class CollectibleProgress {
public:
    explicit CollectibleProgress(int32_t id) : m_Id(id) {}

    int32_t id() const { return m_Id; }
    int32_t getParam() const { return m_GetParam; }
    void SetGetParam(int32_t value) { m_GetParam = value; }

    nlohmann::ordered_json ToJson() const;                 // {"id","getParam"}
    void ReadJson(const nlohmann::ordered_json& obj);

protected:
    // Default: always; Gold: getParam > 0; Ad: getParam >= the videos needed. No row: never.
    template <class Row>
    bool OwnedBy(const std::shared_ptr<const Row>& row) const {
        return row && Owns(row->getCondition, row->getConditionParam);
    }

private:
    bool Owns(GetCondtion condition, int32_t needed) const;

    int32_t m_Id;
    int32_t m_GetParam = 0;
};
