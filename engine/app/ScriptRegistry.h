#pragma once
// What subsystems add to the script driver: commands, members of the `state` output, resolvers of
// `tap PATH`, the screenshot writer, and the failure a pending step reports. Each Engine owns one,
// so an engine (a test's, the game's) starts with exactly the game's registrations and whatever it
// adds itself goes with it.
//
// Subsystems register from a static initialiser through `AddToEveryEngine`, which records a setup
// function (not the registrations themselves); every Engine runs the recorded setups on its fresh
// registry when it is made, in the order they were recorded:
//
//   const bool kRegistered = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& r) {
//       r.AddCommand("solve", Solve);
//   });
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {

struct CommandResult {
    std::string error;              // non-empty: the script stops with this message
    std::function<bool()> pending;  // called before every frame until it returns true
};

class ScriptRegistry {
public:
    using Args = std::vector<std::string>;
    using Handler = std::function<CommandResult(const Args&)>;
    using Reporter = std::function<nlohmann::json()>;
    using PathResolver = std::function<std::optional<glm::vec2>(const std::string& path)>;
    using Screenshot = std::function<bool(const std::string& file)>;  // runs as a drawn frame is presented
    using Setup = void (*)(ScriptRegistry&);

    // For static initialisers: `setup` fills the registry of every engine made from now on.
    // Returns true, so that it can initialise a constant.
    static bool AddToEveryEngine(Setup setup);
    void RunSetups();                                   // the engine calls this once, when it is made

    void AddCommand(std::string name, Handler handler);             // replaces one of the same name
    void AddStateReporter(std::string member, Reporter reporter);   // replaces one of the same member
    void AddPathResolver(PathResolver resolver);                    // tried in order; first answer wins
    void SetScreenshotHandler(Screenshot handler);
    // Called from inside a pending step: the script stops with this message once the step returns.
    void FailPending(std::string message) { m_PendingFailure = std::move(message); }

    const Handler* FindCommand(const std::string& name) const;
    const std::vector<std::pair<std::string, Reporter>>& reporters() const { return m_Reporters; }
    std::optional<glm::vec2> ResolvePath(const std::string& path) const;
    const Screenshot& screenshot() const { return m_Screenshot; }
    std::string TakePendingFailure() { return std::exchange(m_PendingFailure, {}); }

private:
    std::map<std::string, Handler> m_Commands;
    std::vector<std::pair<std::string, Reporter>> m_Reporters;
    std::vector<PathResolver> m_Resolvers;
    Screenshot m_Screenshot;
    std::string m_PendingFailure;
};

}  // namespace engine
