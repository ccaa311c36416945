// The default mode, the game itself, and the puzzle-editing start (`shardlands --edit-puzzle`):
// both build the main scene; the app controller takes over from its first frame.
#include "engine/app/AppModes.h"
#include "engine/app/Application.h"
#include "src/app/AppBoot.h"

namespace {
const bool kGameMode = engine::AppModes::Register("game", [](engine::Application& app, const std::vector<std::string>&) {
    return AppBoot::Build(app, AppBoot::Start::Normal);
});
const bool kEditMode = engine::AppModes::Register("edit-puzzle", [](engine::Application& app, const std::vector<std::string>&) {
    return AppBoot::Build(app, AppBoot::Start::EditPuzzle);
});
}  // namespace
