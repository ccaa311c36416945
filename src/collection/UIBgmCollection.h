#pragma once
// The music collection: every track of the music table as a row with its localised title, in
// table order. The player switches the music to a track they own (at once, without restarting a
// track that already plays), buys a track sold for coins, or watches videos towards a track sold
// for videos; a track that becomes owned starts playing at once with "se_equip". The playing
// track is kept in the player record, so the next run starts with it. Opened from the side menu
// by its class name.
#include <cstdint>
#include <vector>

#include "src/collection/UICollectionScreen.h"

class BgmCollection;
class UIBgmCollectionScrollItem;

class UIBgmCollection : public UICollectionScreen {
    SHARDLANDS_COMPONENT(UIBgmCollection)
public:
    void OnCanPlayClick(int32_t bgmId);      // plays an owned track
    void OnBuyGoldClick(int32_t bgmId);      // pays the price, or opens the ad-coin offer
    void OnBuyAdClick(int32_t bgmId);        // one video more towards the track
    void UpdateUIAll() override;

    const std::vector<engine::Ref<UIBgmCollectionScrollItem>>& bgmItems() const { return m_BgmItems; }

protected:
    void BuildRows() override;

private:
    std::vector<engine::Ref<UIBgmCollectionScrollItem>> m_BgmItems;

    BgmCollection& Bgms() const;
    void PlayIfOwned(int32_t bgmId);
};
