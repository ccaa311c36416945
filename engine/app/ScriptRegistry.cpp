/*
 * Holds what subsystems add to scripting: commands, state members, path resolvers and the
 * screenshot function. Setups are collected once for the process, and RunSetups applies them to
 * one registry.
 */
#include "engine/app/ScriptRegistry.h"

namespace engine {
namespace {
// Only setup functions live here, recorded once by static initialisers; what they register lives
// in each engine's own registry.
std::vector<ScriptRegistry::Setup>& Setups() {
    // Created on first use, so static initialisers can call in whatever order they run.
    static std::vector<ScriptRegistry::Setup> setups;
    return setups;
}
}  // namespace

bool ScriptRegistry::AddToEveryEngine(Setup setup) {
    // An empty setup is skipped, and the result is true either way, so a static variable can be
    // initialised with it.
    if (setup) Setups().push_back(setup);
    return true;
}

void ScriptRegistry::RunSetups() {
    for (Setup setup : Setups()) setup(*this);
}

void ScriptRegistry::AddCommand(std::string name, Handler handler) { m_Commands[std::move(name)] = std::move(handler); }

void ScriptRegistry::AddStateReporter(std::string member, Reporter reporter) {
    for (auto& [m, r] : m_Reporters)
        if (m == member) {
            // A repeated name replaces the reporter in its old place.
            r = std::move(reporter);
            return;
        }
    m_Reporters.emplace_back(std::move(member), std::move(reporter));
}

void ScriptRegistry::AddPathResolver(PathResolver resolver) { m_Resolvers.push_back(std::move(resolver)); }
void ScriptRegistry::SetScreenshotHandler(Screenshot handler) { m_Screenshot = std::move(handler); }

const ScriptRegistry::Handler* ScriptRegistry::FindCommand(const std::string& name) const {
    auto it = m_Commands.find(name);
    return it == m_Commands.end() ? nullptr : &it->second;
}

std::optional<glm::vec2> ScriptRegistry::ResolvePath(const std::string& path) const {
    // Resolvers are asked in the order they were added, and the first answer wins.
    for (auto& resolve : m_Resolvers)
        if (auto p = resolve(path)) return p;
    return std::nullopt;
}

}  // namespace engine
