// Script support for the collection screens: `open NAME` pushes a registered view by its class
// name (as the side menu does), and the state's "collection" member reports the player's cards and
// music and the track that really plays.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/ScriptDriver.h"
#include "src/app/AppSound.h"
#include "src/app/GameContext.h"
#include "src/app/IAppController.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

namespace {

nlohmann::json Progress(const auto& records) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& entry : records) out[std::to_string(entry.key)] = entry.value.getParam();
    return out;
}

nlohmann::json Collection() {
    // The player as the screens see it: through the view stack's game context.
    GameContext* context = UIViewManager::HasInstance() ? UIViewManager::Instance()->context() : nullptr;
    if (!context || !context->app) return nullptr;
    const User& user = context->app->user();
    return {{"equippedCard", user.cardCollection.equippedCard()},
            {"cards", Progress(user.cardCollection.cards())},
            {"playingBgmId", user.bgmCollection.playingBgmId()},
            {"bgms", Progress(user.bgmCollection.bgms())},
            {"playingBGM", AppSound::Shared().playingBGM()}};
}

const bool kRegistered = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
    script.AddCommand("open", [](const engine::ScriptDriver::Args& a) -> engine::CommandResult {
        if (a.size() != 1) return {"open takes the class name of a view", {}};
        if (!UIViewManager::HasInstance()) return {"open needs the game (no view stack)", {}};
        if (!UIViewManager::Instance()->PushViewByName(a[0])) return {"no registered view " + a[0], {}};
        return {};
    });
    script.AddStateReporter("collection", [] { return Collection(); });
});

}  // namespace
