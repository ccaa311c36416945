#pragma once
// The card collection: every card of the card table as a row, in table order. The player equips a
// card they own (the lobby's stage cards take its face and back the next time the lobby shows),
// buys a card sold for coins, or watches videos towards a card sold for videos; a card that
// becomes owned is equipped at once with "se_equip". Opened from the side menu by its class name.
#include <cstdint>
#include <vector>

#include "src/collection/UICollectionScreen.h"

class CardCollection;
class UICardCollectionScrollItem;

class UICardCollection : public UICollectionScreen {
    SHARDLANDS_COMPONENT(UICardCollection)
public:
    void OnCanEquipClick(int32_t cardId);    // equips an owned card
    void OnBuyGoldClick(int32_t cardId);     // pays the price, or opens the ad-coin offer
    void OnBuyAdClick(int32_t cardId);       // one video more towards the card
    void UpdateUIAll() override;

    const std::vector<engine::Ref<UICardCollectionScrollItem>>& cardItems() const { return m_CardItems; }

protected:
    void BuildRows() override;

private:
    std::vector<engine::Ref<UICardCollectionScrollItem>> m_CardItems;

    CardCollection& Cards() const;
    void EquipIfOwned(int32_t cardId);
};
