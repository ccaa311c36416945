/*
 * Loads the five source tables and then cross-checks them, adding a line of text to one shared
 * list for each mistake found. A table that cannot be read or parsed is reported once and carries
 * on as an empty list, so one broken file does not stop the checks of the others. Single-table
 * checks are helpers; the links between stages and lands are checked in Check itself, which needs
 * both lists loaded first.
 */
#include "src/data/TableCheck.h"

#include <fstream>
#include <set>
#include <sstream>

#include "src/data/TBBgm.h"
#include "src/data/TBCard.h"
#include "src/data/TBCommon.h"
#include "src/data/TBLand.h"
#include "src/data/TBStage.h"
#include "src/data/TableJson.h"

namespace {

// Parses with the same TableJson::ParseRows that TableManager uses, so a row that would fail in
// the game fails here too. One bad row costs the whole table: the exception ends the parse and an
// empty list comes back.
template <class T>
TableList<T> ReadTable(const std::filesystem::path& dir, std::vector<std::string>& problems) {
    const auto file = dir / (std::string(T::FileName) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back(file.string() + ": cannot be read");
        return {};
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    try {
        auto rows = TableJson::ParseRows<T>(ss.str());
        // An empty file or [] parses without an error, so it has to be reported separately.
        if (rows.empty()) problems.push_back(file.string() + ": the table has no rows");
        return rows;
    } catch (const std::exception& e) {
        problems.push_back(file.string() + ": " + e.what());
        return {};
    }
}

// Set insertion fails on an id already seen, so an id used three times gives two lines. Lookups by
// id in TableManager return the first match, which would leave later duplicates unreachable.
template <class T>
void CheckUniqueIds(const TableList<T>& rows, const char* table, std::vector<std::string>& problems) {
    std::set<int> seen;
    for (const auto& r : rows)
        if (!seen.insert(static_cast<int>(r->id)).second)
            problems.push_back(std::string(table) + ": id " + std::to_string(static_cast<int>(r->id)) + " appears twice");
}

// Shared by cards and tracks, which both carry getCondition and getConditionParam. A Gold item
// with parameter 0 is reported; a Default item may have any parameter. At least one Default row is
// required because TableManager's default card and default track are looked up by that condition
// and would otherwise be null.
template <class T>
void CheckItems(const TableList<T>& rows, const char* table, std::vector<std::string>& problems) {
    bool hasDefault = false;
    for (const auto& r : rows) {
        const std::string where = std::string(table) + " " + std::to_string(r->id) + ": ";
        if (r->getCondition == GetCondtion::Default) hasDefault = true;
        if (r->getCondition != GetCondtion::Default && r->getConditionParam <= 0)
            problems.push_back(where + "a Gold or Ad item needs a getConditionParam above 0");
    }
    // An empty list was already reported by ReadTable, so it gets no second line here.
    if (!rows.empty() && !hasDefault) problems.push_back(std::string(table) + ": no item is Default");
}

// The error_code overloads make a missing or unreadable folder answer false instead of throwing.
bool HasModels(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return false;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".gltf") return true;
    return false;
}

}  // namespace

std::vector<std::string> TableCheck::Check(const std::filesystem::path& tablesDir, const std::filesystem::path& model2dDir) {
    std::vector<std::string> problems;
    const auto stages = ReadTable<TBStage>(tablesDir, problems);
    const auto lands = ReadTable<TBLand>(tablesDir, problems);
    const auto cards = ReadTable<TBCard>(tablesDir, problems);
    const auto bgms = ReadTable<TBBgm>(tablesDir, problems);
    const auto commons = ReadTable<TBCommon>(tablesDir, problems);

    CheckUniqueIds(stages, "Stage", problems);
    CheckUniqueIds(lands, "Land", problems);
    CheckUniqueIds(cards, "Card", problems);
    CheckUniqueIds(bgms, "Bgm", problems);

    // Collected before the stage loop so that a stage's land can be looked up whatever the order
    // of the rows.
    std::set<int> landIds;
    for (const auto& l : lands) landIds.insert(l->id);
    std::set<int> landsWithStages;
    // Decided once: without .gltf files in the folder the picture check is skipped, otherwise
    // every stage would be reported as lacking its picture.
    const bool checkModels = HasModels(model2dDir);
    for (const auto& s : stages) {
        const std::string where = "Stage " + std::to_string(s->id) + ": ";
        if (!landIds.count(s->landId)) problems.push_back(where + "land " + std::to_string(s->landId) + " is not in the land table");
        landsWithStages.insert(s->landId);
        if (s->resource.empty()) problems.push_back(where + "no resource");
        else if (checkModels && !std::filesystem::is_regular_file(model2dDir / (s->resource + ".gltf")))
            problems.push_back(where + "picture " + (model2dDir / (s->resource + ".gltf")).string() + " does not exist");
        if (s->star1 < 0 || s->star2 < 0 || s->star3 < 0 || s->rewardMax < 0 || s->firstOpenCoin < 0)
            problems.push_back(where + "coin amounts cannot be negative");
        // 0 is also the field's default, so a scriptString missing from the row is caught the same
        // way as one written as 0.
        if (s->stageCondition != StageCondition::Normal && s->scriptString == 0)
            problems.push_back(where + "a Deco or ScriptPrince stage needs a scriptString");
    }
    for (const auto& l : lands) {
        const std::string where = "Land " + std::to_string(l->id) + ": ";
        // Lands out of use may lack stages and a scene, since they can be unfinished entries of
        // the table.
        if (l->isUse && !landsWithStages.count(l->id)) problems.push_back(where + "in use but has no stages");
        if (l->isUse && l->resource.empty()) problems.push_back(where + "in use but names no scene");
    }
    if (!lands.empty() && !stages.empty()) {
        bool anyInUse = false;
        for (const auto& l : lands) anyInUse = anyInUse || l->isUse;
        if (!anyInUse) problems.push_back("Land: no land is in use");
    }

    CheckItems(cards, "Card", problems);
    CheckItems(bgms, "Bgm", problems);
    for (const auto& c : cards)
        if (c->frontResource.empty() || c->backResource.empty())
            problems.push_back("Card " + std::to_string(c->id) + ": needs a frontResource and a backResource");
    for (const auto& b : bgms)
        if (b->resource.empty()) problems.push_back("Bgm " + std::to_string(b->id) + ": no resource");

    // Constants are checked apart from the other ids so that the message can give the constant's
    // name instead of its number.
    std::set<int> constants;
    for (const auto& c : commons)
        if (!constants.insert(static_cast<int>(c->id)).second)
            problems.push_back("Common: " + std::string(TableEnums::Name(c->id)) + " appears twice");
    // Walks the numbers 0 to 12 and reports those without a row. TableManager::GetCommon would
    // answer 0 for such a constant. An empty table is skipped, as it would add 13 lines to the one
    // already reported.
    if (!commons.empty())
        for (int i = 0; i < TableEnums::CommonIdCount; ++i)
            if (!constants.count(i)) problems.push_back("Common: " + std::string(TableEnums::Name(static_cast<CommonId>(i))) + " is missing");
    return problems;
}
