#pragma once
// The game data: the stage, land, card, music and common tables, loaded once at start (Init) from
// the encrypted text resources "Table/<name>" and kept, read-only, for the whole run. Records are
// shared immutable objects; queries scan the lists in file order (no index: the lists are short).
// Loading never stops the game: every failure is one error line in the log and an empty table.
//
// The app builds one at start-up and hands it down (GameContext::tables, or an argument to the
// player record's rules); a test or tool builds its own. It must not change a record after
// loading, and it knows nothing of the player.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/data/TBBgm.h"
#include "src/data/TBCard.h"
#include "src/data/TBCommon.h"
#include "src/data/TBLand.h"
#include "src/data/TBStage.h"
#include "src/data/TableJson.h"

class TableManager {
public:
    void Init();                         // Load; the app's second start-up step
    void Load();                         // loads Stage, Land, Card, Bgm, Common, in that order
    template <class T>
    TableList<T> Load(const std::string& fileName);          // one table; on any failure logs "<error> FileName:<name>" and gives []
    static std::string LoadTable(const std::string& fileName);      // decrypted "Table/<name>"; "" (and "not exist file:<name>") when empty; throws when unreadable

    // Stages.
    const TableList<TBStage>& GetStages() const { return m_Stages; }
    std::shared_ptr<const TBStage> GetStage(int32_t stageId) const;             // first with that id, or null
    std::shared_ptr<const TBStage> GetFirstStage() const;                       // null only for an empty table
    int32_t GetStageNum(int32_t stageId) const;                                 // 1-based table position, 0 if absent
    std::shared_ptr<const TBStage> GetNextStage(int32_t stageId) const;         // the next row (any land), or null
    TableList<TBStage> GetStagesByLand(int32_t landId) const;                   // the land's stages, table order
    bool IsLastStageInLand(int32_t landId, int32_t stageId) const;              // the land's last stage has this id
    std::shared_ptr<const TBStage> GetLastStageOfLand(int32_t landId) const;    // null when the land has none
    std::shared_ptr<const TBStage> GetPrevDecoStage(int32_t stageId) const;     // the Deco/ScriptPrince stage before this one, or null
    TableList<TBStage> GetSetageByLandAndScript(int32_t landId) const;          // the land's Deco and ScriptPrince stages

    // Lands.
    TableList<TBLand> GetLands() const;                                         // lands in use, table order
    std::shared_ptr<const TBLand> GetLand(int32_t landId) const;                // in use or not, or null
    std::shared_ptr<const TBLand> GetFirstLand() const;                         // the first row, in use or not
    std::shared_ptr<const TBLand> GetNextLand(int32_t landId) const;            // the next row if it is in use, else null
    std::shared_ptr<const TBLand> GetPrevLand(int32_t landId) const;            // the previous row if it is in use, else null
    const TableList<TBLand>& GetAllLands() const { return m_Lands; }            // every row, in use or not

    // Cards and music.
    const TableList<TBCard>& GetCards() const { return m_Cards; }
    const TableList<TBBgm>& GetBgms() const { return m_Bgms; }
    std::shared_ptr<const TBCard> GetCard(int32_t cardId) const;
    std::shared_ptr<const TBBgm> GetBgm(int32_t bgmId) const;
    std::shared_ptr<const TBCard> GetDefaultCard() const;                       // first Default card, or null
    std::shared_ptr<const TBBgm> GetDefaultBgm() const;                         // first Default track, or null

    // Constants.
    int32_t GetCommon(CommonId id) const;                                       // value truncated toward zero; 0 when absent
    const TableList<TBCommon>& GetCommons() const { return m_Commons; }

private:
    TableList<TBStage> m_Stages;
    TableList<TBLand> m_Lands;
    TableList<TBCard> m_Cards;
    TableList<TBBgm> m_Bgms;
    TableList<TBCommon> m_Commons;
};
