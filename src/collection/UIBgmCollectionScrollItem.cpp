#include "src/collection/UIBgmCollectionScrollItem.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/collection/CollectionRow.h"
#include "src/data/TableManager.h"
#include "src/local/UtilLocal.h"
#include "src/user/User.h"

SHARDLANDS_REGISTER_COMPONENT(UIBgmCollectionScrollItem)

void UIBgmCollectionScrollItem::Bind() {
    CollectionRow::FindObject(*this, "CanPlayIcon", canPlayIcon);
    CollectionRow::FindObject(*this, "PlayingIcon", playingIcon);
    CollectionRow::Find(*this, "PlayButton", canPlayBtn);
    CollectionRow::Find(*this, "PlayingButton", playingBtn);
    CollectionRow::Find(*this, "BuyGoldButton", buyGoldBtn);
    CollectionRow::Find(*this, "BuyAdButton", buyAdBtn);
    // The path goes through the button because both price buttons have a child called Cost.
    CollectionRow::Find(*this, "BuyGoldButton/Cost", buyGoldCost);
    CollectionRow::Find(*this, "BuyAdButton/Cost", buyAdCost);
    CollectionRow::Find(*this, "Title", title);
}

void UIBgmCollectionScrollItem::UpdateUI() {
    for (auto* button : {canPlayBtn.get(), playingBtn.get(), buyGoldBtn.get(), buyAdBtn.get()}) CollectionRow::Show(button, false);
    CollectionRow::Show(canPlayIcon.get(), false);
    CollectionRow::Show(playingIcon.get(), false);
    if (!m_Context) return;
    const BgmCollection& bgms = m_Context->App().user().bgmCollection;
    auto table = m_Context->Tables().GetBgm(m_BgmId);
    if (bgms.IsOwn(m_Context->Tables(), m_BgmId)) {
        const bool playing = bgms.playingBgmId() == m_BgmId;
        CollectionRow::Show(playing ? playingBtn.get() : canPlayBtn.get(), true);
        CollectionRow::Show(playing ? playingIcon.get() : canPlayIcon.get(), true);
    } else {
        if (table) {
            const Bgm* progress = bgms.GetBgm(m_BgmId);
            CollectionRow::ShowPrice(table->getCondition, table->getConditionParam, progress ? progress->getParam() : 0,
                                     buyGoldBtn.get(), buyGoldCost.get(), buyAdBtn.get(), buyAdCost.get());
        }
        CollectionRow::Show(canPlayIcon.get(), true);
    }
    if (table)
        if (engine::Text* t = title.get()) t->SetText(UtilLocal::Get(table->bgmString));
}
