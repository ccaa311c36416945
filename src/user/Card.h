#pragma once
// The player's progress towards owning one card: buys with coins (Gold) or rewarded videos
// watched (Ad). Having a record does not mean owning the item: IsOwn decides from the table row.
// Owned by CardCollection.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "src/data/TBCard.h"

class Card {
public:
    static constexpr const char* Path = "Card/";   // folder of the card pictures

    explicit Card(int32_t id) : m_Id(id) {}

    int32_t id() const { return m_Id; }
    int32_t getParam() const { return m_GetParam; }
    void SetGetParam(int32_t value) { m_GetParam = value; }

    bool IsOwn() const;                                    // Default: always; Gold: getParam > 0; Ad: getParam >= the videos needed
    std::shared_ptr<const TBCard> GetTable() const;       // the table row with this id, or null (never owned then)

    nlohmann::ordered_json ToJson() const;                 // {"id","getParam"}
    void ReadJson(const nlohmann::ordered_json& obj);

private:
    int32_t m_Id;
    int32_t m_GetParam = 0;
};
