#pragma once
// The player's progress on one stage that was ever started: coins paid out so far, the play time
// of the latest solve and the best grade. Owned by PlayStage's dictionary; the rules that change
// it live in PlayStage (it must not pay coins or open lands itself).
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "src/data/TBStage.h"

class TableManager;

class Stage {
public:
    static constexpr int32_t StarMax = 3;

    explicit Stage(int32_t id);

    int32_t id() const { return m_Id; }
    int32_t paidCoin() const { return m_PaidCoin; }
    int32_t playTime() const { return m_PlayTime; }
    int32_t star() const { return m_Star; }
    void SetPaidCoin(int32_t coins) { m_PaidCoin = coins; }
    void SetPlayTime(int32_t seconds) { m_PlayTime = seconds; }
    void SetStar(int32_t star) { m_Star = star; }

    static int32_t GetStar(const TableManager& tables, int32_t timeSec);   // grade 0..3 of a play time, from the common limits
    std::shared_ptr<const TBStage> GetTable(const TableManager& tables) const;   // the table row with this id, or null

    nlohmann::ordered_json ToJson() const;                 // {"id","pc","pt","st"} in that order
    void ReadJson(const nlohmann::ordered_json& obj);      // members present overwrite; throws SaveFormatError

private:
    int32_t m_Id = -1;
    int32_t m_PaidCoin = 0;
    int32_t m_PlayTime;
    int32_t m_Star = 0;
};
