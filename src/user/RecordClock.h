#pragma once
// Date-times in a player record given relative to the device clock, as the flow scripts write
// them ("now", "now-25h", "now+2h"): every such string, at any depth, becomes the date-time text.
// Other strings are left as they are.
#include <nlohmann/json.hpp>

struct RecordClock {
    static void ResolveTokens(nlohmann::json& value);
};
