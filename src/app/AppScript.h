#pragma once
// The flow's script commands and element paths, for the script driver (`--script`):
//
//   player JSON     starts the run from a given player record: the record (the save file's layout,
//                   readable JSON on the rest of the line; members left out keep their defaults) is
//                   written as the save file and the controller reads it again as at start-up. A
//                   date-time member may be "now" or "now-25h" / "now+2h" (device clock), and
//                   "playStage": {"solvedUpTo": N} stands for stages 1 to N solved (ScriptRecord).
//                   Allowed only before the first frame, so the run is a later run of that player.
//   tap Stage/ID    taps the lobby's card of that stage where it is on screen (it must lie inside the
//                   list's visible window).
//
// Registered once at start. The commands change nothing but what a player's own earlier runs could
// have left; they never reach into a screen's private state.
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

class AppScript {
public:
    static std::string StartFromPlayer(const std::string& json);        // "" or the reason it failed
    static std::optional<glm::vec2> StageCardPoint(int stageId);       // screen point of a visible card
};
