#pragma once
// The play screen's part of the script driver: the `game` member of `state` — the screen's state
// (Start, Play, Complete), the stage, the play time, the stars and coins on offer, the coins
// earned, the hint's state, the tutorial overlay and the visible parts of the result panel.
// Also the command `solve-stage [SECONDS]`: the puzzle solver's real drags on the play screen's
// picture until the screen has accepted the solution (it tests only while the finger is down, so
// it usually accepts in the middle of a drag); the finger is then lifted. An error when the
// screen has not entered Complete within SECONDS of game time (60 by default).
// Registered with every engine; it only reads the screen.
#include <nlohmann/json.hpp>

class UIGame;
namespace engine {
class ScriptRegistry;
}

class UIGameScript {
public:
    static UIGame* Find();                          // the play screen registered with the view stack, or null
    static nlohmann::json State(const UIGame& game);  // the `game` member for this screen
    static void Register(engine::ScriptRegistry& script);  // adds the command and the state member
};
