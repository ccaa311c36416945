#pragma once
// The puzzle's part of the script driver: the command `solve [SECONDS]`, which turns the current
// puzzle by real drags until it passes the completion test (an error when it is not solved within
// SECONDS of game time, 60 by default), and the `puzzle` member of `state`: the body's local x, y
// and z angles and whether they pass. Registered with every engine; stateless between commands.
#include <nlohmann/json.hpp>

namespace engine {
class Object;
class ScriptRegistry;
}

class PuzzleScript {
public:
    static engine::Object* FindCurrentPuzzle();   // the active model being played (it has an arc-ball); null when none
    static nlohmann::json State();                // {"x","y","z","solved"} of the current puzzle, or null
    static void Register(engine::ScriptRegistry& script);  // adds the command and the state member
};
