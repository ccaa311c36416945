#include "src/user/Tutorial.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "src/user/SaveJson.h"

namespace {
// The index is the State value, so the order here must match the enum; a number in a save is read
// by the same index.
constexpr std::array<std::string_view, 4> kNames = {"Tutorial1", "Tutorial2", "Tutorial3", "End"};
}

std::string_view Tutorial::Name(State state) { return kNames.at(static_cast<size_t>(state)); }

std::optional<Tutorial::State> Tutorial::Parse(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<State>(i);
    return std::nullopt;
}

nlohmann::ordered_json Tutorial::ToJson() const {
    nlohmann::ordered_json j;
    j["state"] = std::string(Name(m_State));
    return j;
}

namespace {
// A state no game writes keeps the one the record had: it costs the player a step of the
// tutorial at most, never the game.
void Unknown(const std::string& what) {
    engine::Log::Warning("the save held a value no game writes: tutorial state " + what + "; the state before it was kept");
}
}  // namespace

void Tutorial::ReadJson(const nlohmann::ordered_json& obj) {
    const auto* v = SaveJson::Member(obj, "state");
    if (!v) return;
    if (v->is_string()) {
        auto parsed = Parse(v->get_ref<const std::string&>());
        if (!parsed) return Unknown(v->get<std::string>().substr(0, 40));
        m_State = *parsed;
        return;
    }
    if (v->is_number_integer() || v->is_number_unsigned()) {
        const auto n = v->get<int64_t>();
        if (n < 0 || n >= static_cast<int64_t>(kNames.size())) return Unknown(v->dump());
        m_State = static_cast<State>(n);
        return;
    }
    Unknown(std::string("a ") + v->type_name());
}
