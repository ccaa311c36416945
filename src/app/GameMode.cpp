// The default mode: the game itself. The application controller takes over here once it exists;
// until then the game opens its window on an empty scene.
#include "engine/app/AppModes.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace {
const bool kGameMode = engine::AppModes::Register("game", [](engine::Application&, const std::vector<std::string>&) {
    engine::Log::Info("Shardlands: the application flow is not built yet; showing an empty scene");
    return true;
});
}  // namespace
