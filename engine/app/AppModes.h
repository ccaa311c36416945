#pragma once
// What `shardlands` runs: the game by default, or a mode such as "demo:ui" (`--demo ui`) or
// "preview" (`--preview Model2D/fox`). Subsystems register their modes from static initialisers;
// a mode builds its scene before the first frame and returns false (with a logged error) when it
// cannot start.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Application;

class AppModes {
public:
    using Start = std::function<bool(Application&, const std::vector<std::string>& args)>;
    static bool Register(std::string name, Start start);
    static const Start* Find(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace engine
