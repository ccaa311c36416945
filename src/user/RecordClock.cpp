#include "src/user/RecordClock.h"

#include <cstdlib>
#include <string>

#include "engine/time/DeviceClock.h"

void RecordClock::ResolveTokens(nlohmann::json& value) {
    if (value.is_object() || value.is_array()) {
        for (auto& v : value) ResolveTokens(v);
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
