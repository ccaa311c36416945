#include "src/user/PlayStage.h"

#include <algorithm>
#include <limits>

#include "src/user/Global.h"
#include "src/data/TableManager.h"
#include "src/user/SaveJson.h"

Stage& PlayStage::CreateStage(int32_t stageId) {
    // Set replaces the value under an existing key, so without this look-up starting a stage again
    // would wipe its coins and stars.
    if (Stage* s = m_Stages.Find(stageId)) return *s;
    return m_Stages.Set(stageId, Stage(stageId));
}

Stage* PlayStage::GetStage(int32_t stageId) { return m_Stages.Find(stageId); }
const Stage* PlayStage::GetStage(int32_t stageId) const { return m_Stages.Find(stageId); }

int32_t PlayStage::GetStar(int32_t stageId) const {
    const Stage* s = GetStage(stageId);
    return s ? s->star() : 0;
}

int32_t PlayStage::GetCoin(const TableManager& tables, int32_t stageId, int32_t playTime) const {
    const Stage* s = GetStage(stageId);
    if (!s) return 0;
    auto table = tables.GetStage(stageId);
    if (!table) return 0;
    int32_t amount = 0;
    switch (Stage::GetStar(tables, playTime)) {
        case 3: amount = table->star3; break;
        case 2: amount = table->star2; break;
        case 1: amount = table->star1; break;
        default: amount = 0; break;
    }
    // 64-bit sums: a table with huge amounts must not overflow the cap check.
    const int64_t paid = s->paidCoin();
    if (paid + amount <= table->rewardMax) return amount;
    if (paid >= table->rewardMax) return 0;
    return static_cast<int32_t>(table->rewardMax - paid);
}

void PlayStage::SetStage(const TableManager& tables, int32_t stageId, int32_t playTime, int32_t& coins) {
    coins = 0;
    Stage* s = GetStage(stageId);
    if (!s) return;
    s->SetPlayTime(playTime);
    const int32_t grade = Stage::GetStar(tables, playTime);
    if (s->star() < grade) s->SetStar(grade);
    coins = GetCoin(tables, stageId, playTime);
    s->SetPaidCoin(coins > std::numeric_limits<int32_t>::max() - s->paidCoin() ? std::numeric_limits<int32_t>::max()
                                                                               : s->paidCoin() + coins);
    if (grade == 0) return;
    auto last = tables.GetLastStageOfLand(m_CurLandId);
    if (last && last->id == stageId) {
        if (auto next = tables.GetNextLand(m_CurLandId)) OpenLand(next->id);
    }
}

void PlayStage::OpenLand(int32_t landId) {
    if (!m_OpenLands.Contains(landId)) m_OpenLands.Set(landId, Land(landId));
}

bool PlayStage::IsOpenLand(int32_t landId) const { return m_OpenLands.Contains(landId); }

void PlayStage::CheckNextOpenLand(const TableManager& tables) {
    const auto lands = tables.GetLands();
    if (lands.empty()) return;
    OpenLand(lands.front()->id);
    for (const auto& land : lands) {
        auto last = tables.GetLastStageOfLand(land->id);
        if (!last || GetStar(last->id) < 1) continue;
        if (auto next = tables.GetNextLand(land->id)) OpenLand(next->id);
    }
}

std::vector<const Stage*> PlayStage::GetSuccessStages(const TableManager& tables, int32_t landId) const {
    std::vector<const Stage*> out;
    for (const auto& e : m_Stages) {
        if (e.value.star() < 1) continue;
        auto table = tables.GetStage(e.value.id());
        if (table && table->landId == landId) out.push_back(&e.value);
    }
    return out;
}

const Stage* PlayStage::GetLastOpenStageInLand(const TableManager& tables, int32_t landId) const {
    const Stage* best = nullptr;
    for (const auto& e : m_Stages) {
        auto table = tables.GetStage(e.value.id());
        if (!table || table->landId != landId) continue;
        if (!best || e.value.id() > best->id()) best = &e.value;
    }
    return best;
}

std::shared_ptr<const TBLand> PlayStage::GetCurLandTable(const TableManager& tables) const { return tables.GetLand(m_CurLandId); }

nlohmann::ordered_json PlayStage::ToJson() const {
    nlohmann::ordered_json j;
    j["stages"] = SaveJson::WriteMap(m_Stages);
    j["curLandId"] = m_EarnedLandId != 0 ? m_EarnedLandId : m_CurLandId;
    j["openLands"] = SaveJson::WriteMap(m_OpenLands);
    return j;
}

void PlayStage::ReadJson(const nlohmann::ordered_json& obj) {
    SaveJson::ReadMap(obj, "stages", m_Stages);
    SaveJson::Read(obj, "curLandId", m_CurLandId);
    // The saved curLandId may already be the earned land, so no change is left pending.
    m_EarnedLandId = 0;
    SaveJson::ReadMap(obj, "openLands", m_OpenLands);
}

void PlayStage::RepairLoaded(const TableManager& tables, std::vector<std::string>& fixes) {
    for (auto& e : m_Stages) {
        Stage& s = e.value;
        const std::string name = "stage " + std::to_string(e.key);
        if (s.id() != e.key) {
            fixes.push_back(name + ": id " + std::to_string(s.id()) + " set to its key");
            Stage fixed(e.key);
            fixed.SetPaidCoin(s.paidCoin());
            fixed.SetPlayTime(s.playTime());
            fixed.SetStar(s.star());
            s = fixed;
        }
        if (s.star() < 0 || s.star() > Stage::StarMax) {
            const int32_t star = std::clamp(s.star(), 0, Stage::StarMax);
            fixes.push_back(name + ": stars " + std::to_string(s.star()) + " set to " + std::to_string(star));
            s.SetStar(star);
        }
        if (s.paidCoin() < 0) {
            fixes.push_back(name + ": paid coins " + std::to_string(s.paidCoin()) + " set to 0");
            s.SetPaidCoin(0);
        }
        if (s.playTime() < 0) {
            fixes.push_back(name + ": play time " + std::to_string(s.playTime()) + " set to " + std::to_string(Global::PlayMaxTime));
            s.SetPlayTime(Global::PlayMaxTime);
        }
    }
    for (auto& e : m_OpenLands)
        if (e.value.id() != e.key) {
            fixes.push_back("open land " + std::to_string(e.key) + ": id " + std::to_string(e.value.id()) + " set to its key");
            e.value = Land(e.key);
        }
    const auto lands = tables.GetLands();
    const auto inUse = [&](int32_t id) {
        return std::any_of(lands.begin(), lands.end(), [id](const auto& l) { return l->id == id; });
    };
    if (!lands.empty() && !inUse(m_CurLandId)) {
        int32_t fixed = lands.front()->id;
        for (const auto& e : m_OpenLands)
            if (inUse(e.key)) {
                fixed = e.key;
                break;
            }
        fixes.push_back("current land " + std::to_string(m_CurLandId) + " is not a land in use; set to " + std::to_string(fixed));
        m_CurLandId = fixed;
    }
}
