#include "src/user/BgmCollection.h"

#include <string>

#include "src/data/TableManager.h"
#include "src/user/AnalyticsHook.h"
#include "src/user/BgmPlayer.h"
#include "src/user/SaveJson.h"

void BgmCollection::BuyBgm(const TableManager& tables, int32_t bgmId, int32_t getParam) {
    if (IsOwn(tables, bgmId)) return;
    Bgm* bgm = m_Bgms.Find(bgmId);
    if (!bgm) bgm = &m_Bgms.Set(bgmId, Bgm(bgmId));
    bgm->SetGetParam(bgm->getParam() + getParam);
    AnalyticsHook::Buy("bgm_" + std::to_string(bgmId));
}

bool BgmCollection::IsOwn(const TableManager& tables, int32_t bgmId) const {
    const Bgm* bgm = m_Bgms.Find(bgmId);
    return bgm && bgm->IsOwn(tables);
}

void BgmCollection::PlayBgm(const TableManager& tables, int32_t bgmId) {
    if (m_Bgms.Contains(bgmId)) {
        m_PlayingBgmId = bgmId;
        // A record whose track left the table has no clip to play.
        if (auto table = tables.GetBgm(bgmId)) BgmPlayer::Play(table->resource, true);
        return;
    }
    auto fallback = tables.GetDefaultBgm();
    if (!fallback) return;
    if (!m_Bgms.Contains(fallback->id)) BuyBgm(tables, fallback->id, 0);
    m_PlayingBgmId = fallback->id;
    BgmPlayer::Play(fallback->resource, true);
}

nlohmann::ordered_json BgmCollection::ToJson() const {
    nlohmann::ordered_json j;
    j["cards"] = SaveJson::WriteMap(m_Bgms);
    j["playingBgmId"] = m_PlayingBgmId;
    return j;
}

void BgmCollection::ReadJson(const nlohmann::ordered_json& obj) {
    SaveJson::ReadMap(obj, "cards", m_Bgms);
    SaveJson::Read(obj, "playingBgmId", m_PlayingBgmId);
}
