#pragma once
// The player's stage progress: one Stage per started stage (insertion order kept), the open lands
// and the land shown in the lobby. Holds the rules of grading, coin payouts within each stage's
// cap, and land opening. Part of User; it never touches the player's coins (SetStage hands the
// payout to the caller, who adds it and saves).
#include <cstdint>
#include <memory>
#include <vector>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/data/TBLand.h"
#include "src/user/Land.h"
#include "src/user/OrderedIntMap.h"
#include "src/user/Stage.h"

class TableManager;

class PlayStage {
public:
    const OrderedIntMap<Stage>& stages() const { return m_Stages; }
    const OrderedIntMap<Land>& openLands() const { return m_OpenLands; }
    int32_t curLandId() const { return m_CurLandId; }
    void SetCurLandId(int32_t landId) {                               // also ends an earned land change
        m_CurLandId = landId;
        m_EarnedLandId = 0;
    }
    // A land change the player has earned (the first solve of a land's last decoration stage) but
    // not yet been shown: until the lobby moves the player on (SetCurLandId), the save already
    // names that land as the current one, so a game closed during the presentation opens there.
    void SetEarnedLandId(int32_t landId) { m_EarnedLandId = landId; }
    int32_t earnedLandId() const { return m_EarnedLandId; }          // 0 when none

    Stage& CreateStage(int32_t stageId);                              // the record, created (0 coins, 3600 s, 0 stars) if new
    Stage* GetStage(int32_t stageId);                                 // null when never started
    const Stage* GetStage(int32_t stageId) const;
    int32_t GetStar(int32_t stageId) const;                           // best grade, 0 without a record
    int32_t GetCoin(const TableManager& tables, int32_t stageId, int32_t playTime) const;         // what a solve in this time would pay now
    void SetStage(const TableManager& tables, int32_t stageId, int32_t playTime, int32_t& coins); // books a solve; coins = its payout
    void OpenLand(int32_t landId);                                    // adds the land unless open
    bool IsOpenLand(int32_t landId) const;
    void CheckNextOpenLand(const TableManager& tables);                                   // opens the first land and each land after a solved last stage
    std::vector<const Stage*> GetSuccessStages(const TableManager& tables, int32_t landId) const; // solved records of the land, dictionary order
    const Stage* GetLastOpenStageInLand(const TableManager& tables, int32_t landId) const;        // started record of the land with the greatest id
    std::shared_ptr<const TBLand> GetCurLandTable(const TableManager& tables) const;            // table row of curLandId, or null

    nlohmann::ordered_json ToJson() const;                 // {"stages","curLandId","openLands"}; curLandId is the earned land while there is one
    void ReadJson(const nlohmann::ordered_json& obj);
    // Values no game could have written: a record whose id is not its key takes the key, stars
    // outside 0..3 and negative paid coins or play times are brought into range, and a current
    // land that is not a land in use becomes the first open land in use. Records of stages or
    // lands that the tables no longer have are kept (an older table could have had them).
    void RepairLoaded(const TableManager& tables, std::vector<std::string>& fixes);

private:
    OrderedIntMap<Stage> m_Stages;
    int32_t m_CurLandId = 1;
    int32_t m_EarnedLandId = 0;                                      // not saved as such: see SetEarnedLandId
    OrderedIntMap<Land> m_OpenLands;
};
