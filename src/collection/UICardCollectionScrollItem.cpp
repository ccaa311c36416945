#include "src/collection/UICardCollectionScrollItem.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/collection/CollectionRow.h"
#include "src/data/TableManager.h"
#include "src/user/Card.h"
#include "src/user/User.h"

SHARDLANDS_REGISTER_COMPONENT(UICardCollectionScrollItem)

void UICardCollectionScrollItem::Bind() {
    CollectionRow::Find(*this, "Back", cardImage);
    CollectionRow::Find(*this, "Front", cardFrontImage);
    CollectionRow::Find(*this, "EquipButton", canEqupBtn);
    CollectionRow::Find(*this, "EquippedButton", equippedBtn);
    CollectionRow::Find(*this, "BuyGoldButton", buyGoldBtn);
    CollectionRow::Find(*this, "BuyGoldButton/Cost", buyGoldCost);
    CollectionRow::Find(*this, "BuyAdButton", buyAdBtn);
    CollectionRow::Find(*this, "BuyAdButton/Cost", buyAdCost);
}

// The id is stored even when no context or table record is found, so cardId() still answers while
// the pictures stay unchanged.
void UICardCollectionScrollItem::Init(int32_t cardId) {
    m_CardId = cardId;
    auto card = m_Context ? m_Context->Tables().GetCard(cardId) : nullptr;
    if (!card) return;
    if (engine::Image* image = cardImage.get()) image->SetSprite(Card::Path + card->backResource);
    if (engine::Image* image = cardFrontImage.get()) image->SetSprite(Card::Path + card->frontResource);
}

void UICardCollectionScrollItem::UpdateUI() {
    for (auto* button : {canEqupBtn.get(), equippedBtn.get(), buyGoldBtn.get(), buyAdBtn.get()}) CollectionRow::Show(button, false);
    if (!m_Context) return;
    const CardCollection& cards = m_Context->App().user().cardCollection;
    if (cards.IsOwn(m_Context->Tables(), m_CardId)) {
        const bool equipped = cards.equippedCard() == m_CardId;
        CollectionRow::Show(equipped ? equippedBtn.get() : canEqupBtn.get(), true);
        return;
    }
    auto table = m_Context->Tables().GetCard(m_CardId);
    if (!table) return;
    const Card* progress = cards.GetCard(m_CardId);
    CollectionRow::ShowPrice(table->getCondition, table->getConditionParam, progress ? progress->getParam() : 0,
                             buyGoldBtn.get(), buyGoldCost.get(), buyAdBtn.get(), buyAdCost.get());
}
