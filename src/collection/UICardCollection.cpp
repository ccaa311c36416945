#include "src/collection/UICardCollection.h"

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/collection/UICardCollectionScrollItem.h"
#include "src/data/TableManager.h"
#include "src/user/User.h"

SHARDLANDS_REGISTER_COMPONENT(UICardCollection)

CardCollection& UICardCollection::Cards() const { return Player().cardCollection; }

void UICardCollection::BuildRows() {
    for (const auto& card : Context().Tables().GetCards()) {
        engine::Object* row = CopyRow("Card" + std::to_string(card->id));
        auto* item = row ? row->GetComponent<UICardCollectionScrollItem>() : nullptr;
        if (!item) return;
        item->Bind();
        // The context must be set before Init, which looks up the card's pictures through it and
        // would otherwise leave the template's pictures in place.
        item->SetContext(&Context());
        m_CardItems.emplace_back(item);
        item->Init(card->id);
        item->UpdateUI();
        const int32_t id = item->cardId();
        // The listener holds the id by value, since the loop's card is gone by the time of a tap.
        // A row lacking this button is simply not wired.
        if (auto* b = item->canEqupBtn.get()) b->onClick.AddListener([this, id] { OnCanEquipClick(id); });
        if (auto* b = item->buyGoldBtn.get()) b->onClick.AddListener([this, id] { OnBuyGoldClick(id); });
        if (auto* b = item->buyAdBtn.get()) b->onClick.AddListener([this, id] { OnBuyAdClick(id); });
    }
}

void UICardCollection::UpdateUIAll() {
    for (auto& item : m_CardItems)
        if (UICardCollectionScrollItem* i = item.get()) i->UpdateUI();
}

void UICardCollection::EquipIfOwned(int32_t cardId) {
    if (!Cards().IsOwn(Context().Tables(), cardId)) return;
    Context().PlayOneShot("se_equip", 1.0f);
    Cards().SetEquippedCard(cardId);
}

void UICardCollection::OnCanEquipClick(int32_t cardId) {
    Context().PlayOneShot("se_equip", 1.0f);
    Cards().SetEquippedCard(cardId);
    UpdateUIAll();
    Context().App().SaveAppLocalData();
}

void UICardCollection::OnBuyGoldClick(int32_t cardId) {
    auto table = Context().Tables().GetCard(cardId);
    if (!table) return;
    // A card already owned is not sold twice (its button is hidden; a late second tap lands here).
    if (Cards().IsOwn(Context().Tables(), cardId)) return;
    if (!TakeCoins(table->getConditionParam)) return;
    Cards().BuyCard(Context().Tables(), cardId, 1);
    EquipIfOwned(cardId);
    Changed(true);
}

void UICardCollection::OnBuyAdClick(int32_t cardId) {
    if (Cards().IsOwn(Context().Tables(), cardId)) return;
    WatchVideoFor("buy_card_" + std::to_string(cardId), [this, cardId] {
        Cards().BuyCard(Context().Tables(), cardId, 1);
        EquipIfOwned(cardId);
        Changed(false);
    });
}
