#include "src/user/CardCollection.h"

#include <string>

#include "src/user/AnalyticsHook.h"
#include "src/user/SaveJson.h"

void CardCollection::BuyCard(const TableManager& tables, int32_t cardId, int32_t getParam) {
    if (IsOwn(tables, cardId)) return;
    Card* card = m_Cards.Find(cardId);
    if (!card) card = &m_Cards.Set(cardId, Card(cardId));
    card->SetGetParam(card->getParam() + getParam);
    AnalyticsHook::Buy("card_" + std::to_string(cardId));
}

bool CardCollection::IsOwn(const TableManager& tables, int32_t cardId) const {
    const Card* card = m_Cards.Find(cardId);
    return card && card->IsOwn(tables);
}

nlohmann::ordered_json CardCollection::ToJson() const {
    nlohmann::ordered_json j;
    j["cards"] = SaveJson::WriteMap(m_Cards);
    j["equippedCard"] = m_EquippedCard;
    return j;
}

void CardCollection::ReadJson(const nlohmann::ordered_json& obj) {
    SaveJson::ReadMap(obj, "cards", m_Cards);
    SaveJson::Read(obj, "equippedCard", m_EquippedCard);
}
