#pragma once
// Drives the real game from a script of commands, one per line, in game time — for flow tests and
// for anyone who wants to steer the game from another program (FILE may be "-": standard input,
// read line by line as it arrives; in headless runs the game waits for each next line).
//
//   wait SECONDS | wait-until SECONDS PATH | wait-until SECONDS MEMBER=JSON | frames N | tapxy X Y |
//   tap PATH | drag X1 Y1 X2 Y2 SECONDS | back | pause | resume | clock +HOURS | clock -HOURS |
//   type TEXT | key KEY [N] | wheel UP [RIGHT] | screenshot FILE | state FILE | quit
//
// KEY is backspace, enter, tab, or a key that scrolls lists: up, down, left, right, pageup,
// pagedown, home, end. `wheel` turns the mouse wheel at the pointer by notches (below 0: down,
// left).
//
// `wait-until` ends on the first frame its condition holds (an active element or object at PATH,
// or a member of the `state` object, dotted as "game.state", equal to a JSON value) and fails the
// run when SECONDS pass first: a script waits for what it means, not for a guess at how long.
//
// Blank lines and lines starting with '#' are skipped. An unknown command or a bad argument stops
// the run with a message naming the line, and the game exits non-zero. Subsystems add commands and
// members of the `state` output to the engine's ScriptRegistry (engine/app/ScriptRegistry.h).
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/app/ScriptRegistry.h"

namespace engine {

class Engine;

class ScriptDriver {
public:
    using Args = ScriptRegistry::Args;
    using Handler = ScriptRegistry::Handler;

    static nlohmann::json BuildState(Engine& engine);          // the `state` object

    enum class Tick { Continue, Finished, Failed };

    // source: the script's lines (null: the host hands them in with FeedLine); fixedSteps: true
    // when every frame is exactly 1/60 s (headless).
    // live: the lines come from another program as it writes them (standard input, or a page's
    // script); a windowed game keeps drawing while it waits for the next one. Otherwise (a file) no
    // frame passes between two lines, so each command acts on the frame the one before it left.
    ScriptDriver(std::unique_ptr<std::istream> source, std::string name, bool fixedSteps, bool windowed, bool live = false);
    // One more line for the driver without a source (false when there is none, or it has ended);
    // FeedEnd: no more lines will come.
    static bool FeedLine(const std::string& line);
    static void FeedEnd();
    ~ScriptDriver();

    Tick BeforeFrame(Engine& engine);   // runs commands until one needs frames; Finished on quit or end
    int exitCode() const { return m_ExitCode; }
    const std::string& failure() const { return m_Failure; }

private:
    struct Reader;
    std::unique_ptr<Reader> m_Reader;
    std::string m_Name;
    bool m_FixedSteps;
    bool m_Windowed;
    bool m_Live;
    int m_LineNo = 0;
    std::function<bool()> m_Pending;
    int m_ExitCode = 0;
    std::string m_Failure;

    CommandResult Execute(Engine& engine, const Args& args);
    CommandResult WaitFrames(Engine& engine, double seconds);
    CommandResult Tap(glm::vec2 p);
    CommandResult Drag(glm::vec2 a, glm::vec2 b, double seconds);
};

}  // namespace engine
