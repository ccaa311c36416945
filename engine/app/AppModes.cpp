/*
 * Keeps start functions in one process-wide map by name; registering a name again replaces its
 * function, and finding an unknown name gives null.
 */
#include "engine/app/AppModes.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, AppModes::Start>& Modes() {
    // Built on first use, so static initialisers can register in whatever order they run.
    static std::map<std::string, AppModes::Start> modes;
    return modes;
}
}  // namespace

bool AppModes::Register(std::string name, Start start) {
    Modes()[std::move(name)] = std::move(start);
    return true;
}

const AppModes::Start* AppModes::Find(const std::string& name) {
    auto it = Modes().find(name);
    return it == Modes().end() ? nullptr : &it->second;
}

std::vector<std::string> AppModes::Names() {
    std::vector<std::string> out;
    for (auto& [name, _] : Modes()) out.push_back(name);
    return out;
}

}  // namespace engine
