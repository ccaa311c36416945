/*
 * Links the puzzle to the script driver: one command solves the current picture by dragging it,
 * and one state member reports its angles. Register adds both to an engine's script registry.
 * Solve checks its argument, builds a PuzzleSolver and returns a closure to be called until it
 * gives true. The command and the report find their model through FindCurrentPuzzle, so both speak
 * of the same puzzle.
 */
#include "src/game/PuzzleScript.h"

#include <cstdlib>
#include <memory>

#include "engine/app/Application.h"
#include "engine/app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "src/game/Model2DController.h"
#include "src/game/PuzzleAngles.h"
#include "src/game/PuzzleSolver.h"
#include "src/game/UtilArcBall.h"

namespace {
const bool kRegistered = engine::ScriptRegistry::AddToEveryEngine(PuzzleScript::Register);

engine::CommandResult Solve(const engine::ScriptDriver::Args& args) {
    PuzzleSolver::Settings settings;
    if (args.size() > 1) return {"solve takes at most a number of seconds", {}};
    if (args.size() == 1) {
        char* end = nullptr;
        settings.timeLimit = std::strtod(args[0].c_str(), &end);
        // strtod stops at the first character it cannot use, so "5s" leaves end on the s and is
        // refused. Empty text leaves end on the terminator and needs its own test. The negated
        // comparison also refuses NaN.
        if (args[0].empty() || *end != '\0' || !(settings.timeLimit > 0.0)) return {"solve takes a number of seconds above 0", {}};
    }
    engine::Object* model = PuzzleScript::FindCurrentPuzzle();
    if (!model) return {"there is no puzzle to solve", {}};
    // Shared ownership keeps the solver's phase and start time alive between calls of the closure.
    auto solver = std::make_shared<PuzzleSolver>(model, settings);
    engine::Ref<engine::Object> puzzle(model);
    return {"", [solver, puzzle] {
                engine::Input& input = engine::Engine::Current().input();
                // The play screen accepts a picture while the finger is still on it and switches the
                // arc-ball off: the puzzle is solved, so lift the finger and stop.
                engine::Object* m = puzzle.get();
                const UtilArcBall* arcBall = m ? m->GetComponent<UtilArcBall>() : nullptr;
                if (m && arcBall && !arcBall->enabled() && input.GetPointer() &&
                    PuzzleAngles::IsSolved(m->transform().localEulerAngles())) {
                    input.PointerUp(input.pointerPosition());
                    return true;
                }
                switch (solver->Tick(input)) {
                    case PuzzleSolver::Status::Running: return false;
                    case PuzzleSolver::Status::Solved: return true;
                    case PuzzleSolver::Status::Failed: break;
                }
                // The failure stops the script: logged, and the game exits non-zero without
                // running the next line.
                engine::Log::Error("solve: " + solver->failure());
                // The closure returns true here as it does on success, so the failure must be
                // recorded first.
                engine::Engine::Current().script().FailPending("solve: " + solver->failure());
                return true;
            }};
}
}  // namespace

engine::Object* PuzzleScript::FindCurrentPuzzle() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::Object* found = nullptr;
    engine::Engine::Current().ForEachActiveObject([&](engine::Object& o) {
        // The first match wins. Requiring both components lets State read the arc-ball without a
        // null check.
        if (!found && o.GetComponent<Model2DController>() && o.GetComponent<UtilArcBall>()) found = &o;
    });
    return found;
}

nlohmann::json PuzzleScript::State() {
    engine::Object* model = FindCurrentPuzzle();
    if (!model) return nullptr;
    const glm::vec3 e = model->transform().localEulerAngles();
    return {{"model", model->name()}, {"x", e.x}, {"y", e.y}, {"z", e.z}, {"solved", PuzzleAngles::IsSolved(e)},
            {"dragging", model->GetComponent<UtilArcBall>()->isDragging}};
}

void PuzzleScript::Register(engine::ScriptRegistry& script) {
    script.AddCommand("solve", Solve);
    script.AddStateReporter("puzzle", State);
}
