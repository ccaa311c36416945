#pragma once
// The player's music tracks: progress records per track (saved under "cards", like the card
// collection's) and the playing track (-1 = none). PlayBgm hands the clip to BgmPlayer. Part of
// User; buying takes no coins here (the music screen takes the price, then calls BuyBgm with 1).
#include <cstdint>

#include <nlohmann/json.hpp>

#include "src/user/Bgm.h"
#include "src/user/OrderedIntMap.h"

class BgmCollection {
public:
    static constexpr int32_t InvalidBmgId = -1;

    const OrderedIntMap<Bgm>& bgms() const { return m_Bgms; }
    int32_t playingBgmId() const { return m_PlayingBgmId; }
    void SetPlayingBgmId(int32_t bgmId) { m_PlayingBgmId = bgmId; }

    void BuyBgm(const TableManager& tables, int32_t bgmId, int32_t getParam);   // adds progress unless owned; reports "bgm_<id>" to analytics
    bool IsOwn(const TableManager& tables, int32_t bgmId) const;                // false without a record
    Bgm* GetBgm(int32_t bgmId) { return m_Bgms.Find(bgmId); }
    const Bgm* GetBgm(int32_t bgmId) const { return m_Bgms.Find(bgmId); }
    void PlayBgm(const TableManager& tables, int32_t bgmId);                  // plays a track with a record, else the default track (added if new)

    nlohmann::ordered_json ToJson() const;          // {"cards","playingBgmId"}
    void ReadJson(const nlohmann::ordered_json& obj);

private:
    OrderedIntMap<Bgm> m_Bgms;
    int32_t m_PlayingBgmId = InvalidBmgId;
};
