// The script driver's view of the land browser: `state` gets "myLands" (open or not, the land
// browsed, its name, description, lock mark and enter button, the carousel's position and the
// lit page dot).
#include <cmath>

#include "engine/app/ScriptDriver.h"
#include "engine/scene/Object.h"
#include "engine/ui/CarouselScroll.h"
#include "engine/ui/Text.h"
#include "src/lobby/UIMyLands.h"
#include "src/ui/UIViewManager.h"

namespace {
nlohmann::json MyLands() {
    if (!UIViewManager::Running()) return nullptr;
    auto* browser = UIViewManager::Running()->GetRegistered<UIMyLands>();
    if (!browser) return nullptr;
    auto text = [](const engine::Ref<engine::Text>& t) { return t ? nlohmann::json(t->text()) : nlohmann::json(nullptr); };
    auto shown = [](const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); };
    nlohmann::json out = {{"active", browser->gameObject().activeSelf()},
                          {"landId", browser->curLandId()},
                          {"name", text(browser->curLandName)},
                          {"desc", text(browser->curLandDesc)},
                          {"lock", shown(browser->lockLand)},
                          {"enter", shown(browser->EnterButton)}};
    if (auto* scroll = browser->scrollPositionController.get()) out["position"] = std::round(scroll->position() * 100.0f) / 100.0f;
    if (auto* dots = browser->dotPosition.get()) out["dot"] = dots->litDot();
    return out;
}

const bool kRegistered = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
    script.AddStateReporter("myLands", MyLands);
});
}  // namespace
