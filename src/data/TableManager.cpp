#include "src/data/TableManager.h"

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "src/data/TableJson.h"
#include "src/user/UtilCryption.h"

namespace {

template <class T>
std::shared_ptr<const T> FindById(const TableList<T>& list, int32_t id) {
    for (const auto& r : list)
        if (r->id == id) return r;
    return nullptr;
}

template <class T>
std::shared_ptr<const T> FirstDefault(const TableList<T>& list) {
    for (const auto& r : list)
        if (r->getCondition == GetCondtion::Default) return r;
    return nullptr;
}

bool IsStoryKind(StageCondition kind) { return kind == StageCondition::Deco || kind == StageCondition::ScriptPrince; }

}  // namespace

void TableManager::Init() { Load(); }

// Each table is loaded on its own: one that fails is logged and becomes an empty list while the
// others still load. Calling this again replaces the lists, and rows handed out earlier stay alive
// with their holders.
void TableManager::Load() {
    try {
        m_Stages = Load<TBStage>(TBStage::FileName);
        m_Lands = Load<TBLand>(TBLand::FileName);
        m_Cards = Load<TBCard>(TBCard::FileName);
        m_Bgms = Load<TBBgm>(TBBgm::FileName);
        m_Commons = Load<TBCommon>(TBCommon::FileName);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("table load failed: ") + e.what());
    }
}

std::string TableManager::LoadTable(const std::string& fileName) {
    const std::string path = "Table/" + fileName;
    auto text = engine::Resources::Main().LoadText(path);
    // Thrown to the caller, Load, which logs it with the table's name.
    if (!text) throw std::runtime_error("missing resource " + path);
    std::string plain = UtilCryption::Decrypt(*text);
    // Returning "" makes ParseRows give an empty list, so this case is logged once and does not
    // throw.
    if (plain.empty()) {
        engine::Log::Error("not exist file:" + fileName);
        return "";
    }
    return plain;
}

template <class T>
TableList<T> TableManager::Load(const std::string& fileName) {
    try {
        return TableJson::ParseRows<T>(LoadTable(fileName));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(e.what()) + " FileName:" + fileName);
        return {};
    }
}

// The template's body is in this file, so other files can link only against the types instantiated
// here; a new table needs its own line.
template TableList<TBStage> TableManager::Load<TBStage>(const std::string&);
template TableList<TBLand> TableManager::Load<TBLand>(const std::string&);
template TableList<TBCard> TableManager::Load<TBCard>(const std::string&);
template TableList<TBBgm> TableManager::Load<TBBgm>(const std::string&);
template TableList<TBCommon> TableManager::Load<TBCommon>(const std::string&);

std::shared_ptr<const TBStage> TableManager::GetStage(int32_t stageId) const { return FindById(m_Stages, stageId); }

std::shared_ptr<const TBStage> TableManager::GetFirstStage() const { return m_Stages.empty() ? nullptr : m_Stages.front(); }

// Counts from 1 in table order across lands: the third row gives 3. 0 means the id is unknown.
int32_t TableManager::GetStageNum(int32_t stageId) const {
    for (size_t i = 0; i < m_Stages.size(); ++i)
        if (m_Stages[i]->id == stageId) return static_cast<int32_t>(i + 1);
    return 0;
}

// The next row may belong to another land; the last stage and an unknown id both give null.
std::shared_ptr<const TBStage> TableManager::GetNextStage(int32_t stageId) const {
    for (size_t i = 0; i < m_Stages.size(); ++i)
        if (m_Stages[i]->id == stageId) return i + 1 < m_Stages.size() ? m_Stages[i + 1] : nullptr;
    return nullptr;
}

TableList<TBStage> TableManager::GetStagesByLand(int32_t landId) const {
    TableList<TBStage> out;
    for (const auto& s : m_Stages)
        if (s->landId == landId) out.push_back(s);
    return out;
}

// False for a land without stages, because there is no last stage to compare with.
bool TableManager::IsLastStageInLand(int32_t landId, int32_t stageId) const {
    auto last = GetLastStageOfLand(landId);
    return last && last->id == stageId;
}

// Searches from the end, so the result is the land's lowest row in the table, whatever its id.
std::shared_ptr<const TBStage> TableManager::GetLastStageOfLand(int32_t landId) const {
    for (auto it = m_Stages.rbegin(); it != m_Stages.rend(); ++it)
        if ((*it)->landId == landId) return *it;
    return nullptr;
}

// Remembers the latest Deco or ScriptPrince stage while walking the table. With stages 1 Normal, 2
// Deco, 3 Normal, 4 ScriptPrince, asking for 4 gives 2. Asking for 2 gives null as nothing
// precedes it, and so does 3, since Normal stages are skipped before the id is compared.
std::shared_ptr<const TBStage> TableManager::GetPrevDecoStage(int32_t stageId) const {
    std::shared_ptr<const TBStage> prev;
    for (const auto& s : m_Stages) {
        if (!IsStoryKind(s->stageCondition)) continue;
        if (s->id == stageId) return prev;
        prev = s;
    }
    return nullptr;
}

TableList<TBStage> TableManager::GetSetageByLandAndScript(int32_t landId) const {
    TableList<TBStage> out;
    for (const auto& s : m_Stages)
        if (s->landId == landId && IsStoryKind(s->stageCondition)) out.push_back(s);
    return out;
}

// The filter on isUse applies here and to the neighbours below; GetLand and GetFirstLand return a
// land whether or not it is in use.
TableList<TBLand> TableManager::GetLands() const {
    TableList<TBLand> out;
    for (const auto& l : m_Lands)
        if (l->isUse) out.push_back(l);
    return out;
}

std::shared_ptr<const TBLand> TableManager::GetLand(int32_t landId) const { return FindById(m_Lands, landId); }

std::shared_ptr<const TBLand> TableManager::GetFirstLand() const { return m_Lands.empty() ? nullptr : m_Lands.front(); }

// Looks at the directly following row alone. If lands 1 and 3 are in use and 2 is not, the next
// land of 1 is null, not 3.
std::shared_ptr<const TBLand> TableManager::GetNextLand(int32_t landId) const {
    for (size_t i = 0; i < m_Lands.size(); ++i) {
        if (m_Lands[i]->id != landId) continue;
        if (i + 1 < m_Lands.size() && m_Lands[i + 1]->isUse) return m_Lands[i + 1];
        return nullptr;
    }
    return nullptr;
}

// Mirror of GetNextLand; i > 0 keeps the first row from reading before the list.
std::shared_ptr<const TBLand> TableManager::GetPrevLand(int32_t landId) const {
    for (size_t i = 0; i < m_Lands.size(); ++i) {
        if (m_Lands[i]->id != landId) continue;
        if (i > 0 && m_Lands[i - 1]->isUse) return m_Lands[i - 1];
        return nullptr;
    }
    return nullptr;
}

std::shared_ptr<const TBCard> TableManager::GetCard(int32_t cardId) const { return FindById(m_Cards, cardId); }
std::shared_ptr<const TBBgm> TableManager::GetBgm(int32_t bgmId) const { return FindById(m_Bgms, bgmId); }
std::shared_ptr<const TBCard> TableManager::GetDefaultCard() const { return FirstDefault(m_Cards); }
std::shared_ptr<const TBBgm> TableManager::GetDefaultBgm() const { return FirstDefault(m_Bgms); }

// Takes the first row with this id; a missing constant, or a table that failed to load, reads as
// 0.
int32_t TableManager::GetCommon(CommonId id) const {
    for (const auto& c : m_Commons) {
        if (c->id != id) continue;
        // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
        const double v = std::trunc(static_cast<double>(c->value));
        // Out-of-range and non-numbers saturate instead of being undefined.
        if (std::isnan(v)) return 0;
        // The limits are tested as doubles, which hold int32 values exactly, so the final cast
        // stays in range; 3000000000 gives 2147483647.
        if (v <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        if (v >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(v);
    }
    return 0;
}
