#include "src/user/ScriptRecord.h"

#include <cstdlib>
#include <string>

#include "engine/time/DeviceClock.h"

void ScriptRecord::ResolveClockTokens(nlohmann::json& value) {
    if (value.is_object() || value.is_array()) {
        for (auto& v : value) ResolveClockTokens(v);
        return;
    }
    if (!value.is_string()) return;
    const std::string s = value.get<std::string>();
    if (s.rfind("now", 0) != 0) return;
    double hours = 0.0;
    if (s.size() > 3) {
        if ((s[3] != '+' && s[3] != '-') || s.back() != 'h') return;
        char* end = nullptr;
        const std::string number = s.substr(3, s.size() - 4);
        hours = std::strtod(number.c_str(), &end);
        if (number.size() < 2 || *end != '\0') return;
    }
    value = (engine::DeviceClock::Now() + engine::TimeSpan::FromHours(hours)).ToString();
}


std::string ScriptRecord::Expand(nlohmann::json& record) {
    ResolveClockTokens(record);
    if (!record.is_object()) return "";
    auto playStage = record.find("playStage");
    if (playStage == record.end() || !playStage->is_object()) return "";
    auto upTo = playStage->find("solvedUpTo");
    if (upTo == playStage->end()) return "";
    if (!upTo->is_number_integer() || upTo->get<long long>() < 1 || upTo->get<long long>() > kMaxSolvedUpTo)
        return "solvedUpTo takes a stage number from 1 to " + std::to_string(kMaxSolvedUpTo);
    const int last = upTo->get<int>();
    playStage->erase(upTo);
    nlohmann::json& stages = (*playStage)["stages"];
    if (stages.is_null()) stages = nlohmann::json::object();
    if (!stages.is_object()) return "solvedUpTo needs \"stages\" to be an object";
    for (int id = 1; id <= last; ++id)
        if (const std::string key = std::to_string(id); !stages.contains(key))
            stages[key] = {{"id", id}, {"pc", 30}, {"pt", 8}, {"st", 3}};
    return "";
}
