#pragma once
// The player's own pictures that were ever solved: per picture (named by its file in the
// "MyPictures" folder) the best grade and the best play time in whole seconds. A member of the
// player record of its own ("myPictures"); a save without it has no solved pictures. Stars and
// times follow the stages' rules, but a picture never pays coins.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class TableManager;

class MyPictures {
public:
    struct Record {
        int32_t star = 0;         // 0..3
        int32_t playTime = 0;     // best whole seconds, 0..Global::PlayMaxTime
    };
    // A save holds no more than this many pictures, and no picture name longer than this.
    static constexpr size_t kMaxPictures = 1000;
    static constexpr size_t kMaxIdLength = 255;

    // A file name as the folder holds it: not empty, not hidden, no folder parts, no control
    // characters, at most kMaxIdLength bytes.
    static bool IsValidId(const std::string& id);

    const Record* Get(const std::string& id) const;     // null when never solved
    // Books a solve in `seconds`: the grade and the time are kept when better than before.
    // Returns the grade of this solve. An invalid id books nothing and gives 0.
    int32_t SetResult(const TableManager& tables, const std::string& id, int32_t seconds);
    bool Remove(const std::string& id);                 // false when there was no record
    const std::map<std::string, Record>& records() const { return m_Records; }
    bool empty() const { return m_Records.empty(); }

    nlohmann::ordered_json ToJson() const;              // {"NAME": {"st": 3, "pt": 42}, ...} in name order
    void ReadJson(const nlohmann::ordered_json& obj);   // replaces the records; throws SaveFormatError
    // After a load: records no game writes are dropped or clamped, one line each in `fixes`.
    void RepairLoaded(std::vector<std::string>& fixes);

private:
    std::map<std::string, Record> m_Records;
};
