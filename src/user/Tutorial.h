#pragma once
// The first-play tutorial's step. Saved by name ("Tutorial1" .. "End"); a number 0..3 also reads.
// Part of User; the play screen moves it on and saves.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

class Tutorial {
public:
    enum class State { Tutorial1 = 0, Tutorial2 = 1, Tutorial3 = 2, End = 3 };

    State state() const { return m_State; }
    void SetState(State state) { m_State = state; }
    bool IsProgress() const { return m_State < State::End; }   // a tutorial step is still ahead

    static std::string_view Name(State state);                 // "Tutorial1", ...
    static std::optional<State> Parse(std::string_view name);

    nlohmann::ordered_json ToJson() const;                     // {"state": name}
    void ReadJson(const nlohmann::ordered_json& obj);

private:
    State m_State = State::Tutorial1;
};
