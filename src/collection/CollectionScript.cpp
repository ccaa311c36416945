// Script support for the collection screens: `open NAME` pushes a registered view by its class
// name (as the side menu does), and the state's "collection" member reports the player's cards and
// music, the track that really plays and the pictures on the lobby's first stage card.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/ScriptDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/local/AppSound.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/collection/UICollectionScreen.h"
#include "src/lobby/UILobby.h"
#include "src/lobby/UIStageBasicListItem.h"
#include "src/lobby/UIStageCard.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

namespace {

nlohmann::json Progress(const auto& records) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& entry : records) out[std::to_string(entry.key)] = entry.value.getParam();
    return out;
}

UIStageBasicListItem* FirstBasicRow() {
    UIViewManager* views = UIViewManager::Running();
    UILobby* lobby = views ? views->GetRegistered<UILobby>() : nullptr;
    if (!lobby) return nullptr;
    for (const auto& row : lobby->stageListItems())
        if (auto* basic = row ? row->GetComponent<UIStageBasicListItem>() : nullptr) return basic;
    return nullptr;
}

// The pictures on the first stage card of the lobby's list: [face, back].
nlohmann::json LobbyCardFaces() {
    UIStageBasicListItem* row = FirstBasicRow();
    UIStageCard* card = row ? row->first.get() : nullptr;
    if (!card || !card->frontImage || !card->backImage) return nullptr;
    return {card->frontImage->sprite(), card->backImage->sprite()};
}

// Where the two cards of the list's first ordinary row are on the screen, in pixels from the
// bottom left: [[left, bottom, right, top], ...] (screenshot tests read the faces there).
nlohmann::json LobbyCardRects() {
    UIStageBasicListItem* row = FirstBasicRow();
    if (!row) return nullptr;
    nlohmann::json out = nlohmann::json::array();
    for (UIStageCard* card : {row->first.get(), row->second.get()}) {
        auto* rect = card ? engine::RectTransform::Of(card->gameObject()) : nullptr;
        if (!rect) continue;
        const auto c = rect->GetWorldCorners();
        out.push_back({c[0].x, c[0].y, c[2].x, c[2].y});
    }
    return out;
}

// Each collection screen: shown, its fade and whether it takes taps.
nlohmann::json Screens() {
    nlohmann::json out = nlohmann::json::object();
    if (!UIViewManager::Running()) return out;
    for (const char* name : {"UICardCollection", "UIBgmCollection"}) {
        auto* screen = dynamic_cast<UICollectionScreen*>(UIViewManager::Running()->GetRegisteredByName(name));
        if (!screen) continue;
        out[name] = {{"active", screen->gameObject().activeInHierarchy()},
                     {"alpha", screen->canvasGroup ? screen->canvasGroup->alpha : -1.0f},
                     {"input", screen->graphicRaycaster && screen->graphicRaycaster->enabled()},
                     {"rows", screen->scrollParent ? screen->scrollParent->transform().childCount() : 0}};
    }
    return out;
}

nlohmann::json Collection() {
    // The player as the screens see it: through the view stack's game context.
    UIViewManager* views = UIViewManager::Running();
    GameContext* context = views ? views->context() : nullptr;
    if (!context || !context->app) return nullptr;
    const User& user = context->app->user();
    return {{"equippedCard", user.cardCollection.equippedCard()},
            {"cards", Progress(user.cardCollection.cards())},
            {"playingBgmId", user.bgmCollection.playingBgmId()},
            {"bgms", Progress(user.bgmCollection.bgms())},
            {"playingBGM", AppSound::Shared().playingBGM()},
            {"lobbyCardFaces", LobbyCardFaces()},
            {"lobbyCardRects", LobbyCardRects()},
            {"screens", Screens()}};
}

const bool kRegistered = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
    script.AddCommand("open", [](const engine::ScriptDriver::Args& a) -> engine::CommandResult {
        if (a.size() != 1) return {"open takes the class name of a view", {}};
        if (!UIViewManager::Running()) return {"open needs the game (no view stack)", {}};
        if (!UIViewManager::Running()->PushViewByName(a[0])) return {"no registered view " + a[0], {}};
        return {};
    });
    script.AddStateReporter("collection", [] { return Collection(); });
});

}  // namespace
