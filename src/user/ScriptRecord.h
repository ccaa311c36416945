#pragma once
// What a flow script may write in a player record beyond the save's own layout, made into that
// layout before the record is read:
//   - a date-time given against the device clock: "now", "now-25h", "now+2h" (any string member,
//     at any depth);
//   - "playStage": {"solvedUpTo": N}: stages 1 to N solved with three stars in 8 seconds and 30
//     coins paid, as a player who went straight through; a stage the record lists itself keeps
//     what it says.
// Other members are left as they are.
#include <string>

#include <nlohmann/json.hpp>

struct ScriptRecord {
    static constexpr int kMaxSolvedUpTo = 10000;
    static std::string Expand(nlohmann::json& record);   // "" or why the record cannot be made
    static void ResolveClockTokens(nlohmann::json& value);
};
