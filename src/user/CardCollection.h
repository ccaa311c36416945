#pragma once
// The player's cards: progress records per card (insertion order kept) and the equipped card
// (-1 = none), which gives the lobby's stage cards their look. Part of User; buying takes no
// coins here (the card screen takes the price and then calls BuyCard with 1).
#include <cstdint>

#include <nlohmann/json.hpp>

#include "src/user/Card.h"
#include "src/user/OrderedIntMap.h"

class CardCollection {
public:
    const OrderedIntMap<Card>& cards() const { return m_Cards; }
    int32_t equippedCard() const { return m_EquippedCard; }
    void SetEquippedCard(int32_t cardId) { m_EquippedCard = cardId; }

    void BuyCard(const TableManager& tables, int32_t cardId, int32_t getParam);   // adds progress unless owned; reports "card_<id>" to analytics
    bool IsOwn(const TableManager& tables, int32_t cardId) const;                 // false without a record
    Card* GetCard(int32_t cardId) { return m_Cards.Find(cardId); }
    const Card* GetCard(int32_t cardId) const { return m_Cards.Find(cardId); }

    nlohmann::ordered_json ToJson() const;            // {"cards","equippedCard"}
    void ReadJson(const nlohmann::ordered_json& obj);

private:
    OrderedIntMap<Card> m_Cards;
    int32_t m_EquippedCard = -1;
};
