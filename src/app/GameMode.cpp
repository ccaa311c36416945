// The default mode, the game itself, and the puzzle-editing start (`shardlands --edit-puzzle`):
// both install the run's platform services (AppServices) and build the main scene; the app
// controller takes over from its first frame.
#include "engine/app/AppModes.h"
#include "engine/app/Application.h"
#include "src/app/AppBoot.h"
#include "src/app/AppServices.h"

namespace {
const bool kGameMode = engine::AppModes::Register("game", [](engine::Application& app, const std::vector<std::string>&) {
    AppServices::Install(app.options());
    return AppBoot::Build(app, AppBoot::Start::Normal);
});
const bool kEditMode = engine::AppModes::Register("edit-puzzle", [](engine::Application& app, const std::vector<std::string>&) {
    AppServices::Install(app.options());
    return AppBoot::Build(app, AppBoot::Start::EditPuzzle);
});
}  // namespace
