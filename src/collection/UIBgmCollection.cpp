#include "src/collection/UIBgmCollection.h"

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/collection/UIBgmCollectionScrollItem.h"
#include "src/data/TableManager.h"
#include "src/user/User.h"

SHARDLANDS_REGISTER_COMPONENT(UIBgmCollection)

BgmCollection& UIBgmCollection::Bgms() const { return Player().bgmCollection; }

void UIBgmCollection::BuildRows() {
    for (const auto& bgm : Context().Tables().GetBgms()) {
        engine::Object* row = CopyRow("Bgm" + std::to_string(bgm->id));
        auto* item = row ? row->GetComponent<UIBgmCollectionScrollItem>() : nullptr;
        // The first row that cannot be made ends the build; rows made before it stay in
        // m_BgmItems.
        if (!item) return;
        item->Bind();
        item->SetContext(&Context());
        m_BgmItems.emplace_back(item);
        item->Init(bgm->id);
        item->UpdateUI();
        const int32_t id = item->cardId();
        if (auto* b = item->canPlayBtn.get()) b->onClick.AddListener([this, id] { OnCanPlayClick(id); });
        if (auto* b = item->buyGoldBtn.get()) b->onClick.AddListener([this, id] { OnBuyGoldClick(id); });
        if (auto* b = item->buyAdBtn.get()) b->onClick.AddListener([this, id] { OnBuyAdClick(id); });
    }
}

void UIBgmCollection::UpdateUIAll() {
    for (auto& item : m_BgmItems)
        if (UIBgmCollectionScrollItem* i = item.get()) i->UpdateUI();
}

void UIBgmCollection::PlayIfOwned(int32_t bgmId) {
    if (!Bgms().IsOwn(Context().Tables(), bgmId)) return;
    Context().PlayOneShot("se_equip", 1.0f);
    Bgms().PlayBgm(Context().Tables(), bgmId);
}

void UIBgmCollection::OnCanPlayClick(int32_t bgmId) {
    Context().PlayOneShot("se_equip", 1.0f);
    Bgms().PlayBgm(Context().Tables(), bgmId);
    Context().App().SaveAppLocalData();
    UpdateUIAll();
}

void UIBgmCollection::OnBuyGoldClick(int32_t bgmId) {
    auto table = Context().Tables().GetBgm(bgmId);
    if (!table) return;
    // A track already owned is not sold twice (its button is hidden; a late second tap lands here).
    if (Bgms().IsOwn(Context().Tables(), bgmId)) return;
    if (!TakeCoins(table->getConditionParam)) return;
    Bgms().BuyBgm(Context().Tables(), bgmId, 1);
    PlayIfOwned(bgmId);
    Changed(true);
}

void UIBgmCollection::OnBuyAdClick(int32_t bgmId) {
    if (Bgms().IsOwn(Context().Tables(), bgmId)) return;
    WatchVideoFor("buy_bgm_" + std::to_string(bgmId), [this, bgmId] {
        Bgms().BuyBgm(Context().Tables(), bgmId, 1);
        PlayIfOwned(bgmId);
        Changed(false);
    });
}
