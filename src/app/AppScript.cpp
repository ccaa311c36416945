#include "src/app/AppScript.h"

#include <array>
#include <cstdlib>

#include "engine/app/ScriptDriver.h"
#include "engine/core/JsonText.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/app/AppManager.h"
#include "src/lobby/UILobby.h"
#include "src/lobby/UIStageBasicListItem.h"
#include "src/lobby/UIStageCard.h"
#include "src/lobby/UIStageDecoListItem.h"
#include "src/ui/UIViewManager.h"
#include "src/user/ScriptRecord.h"
#include "src/user/UserSave.h"

namespace {
// The record arrives split into arguments, so JSON that contained spaces is put back together with
// one space between words.
std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

const bool kRegistered = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
    script.AddCommand("player", [](const engine::ScriptDriver::Args& a) -> engine::CommandResult {
        if (a.empty()) return {"player takes a player record as JSON", {}};
        return {AppScript::StartFromPlayer(Join(a)), {}};
    });
    script.AddPathResolver([](const std::string& path) -> std::optional<glm::vec2> {
        constexpr const char* prefix = "Stage/";
        if (path.rfind(prefix, 0) != 0) return std::nullopt;
        char* end = nullptr;
        const long id = std::strtol(path.c_str() + 6, &end, 10);
        // At least one digit must be read and nothing may follow it: "Stage/12" gives 12, while
        // "Stage/" and "Stage/12a" give no point.
        if (end == path.c_str() + 6 || *end != '\0') return std::nullopt;
        return AppScript::StageCardPoint(static_cast<int>(id));
    });
});

// Takes corner 0 as the minimum and corner 2 as the maximum, which holds for a rectangle that is
// not rotated. Points on the edge count as inside.
bool Inside(const std::array<glm::vec3, 4>& area, glm::vec2 p) {
    return p.x >= area[0].x && p.x <= area[2].x && p.y >= area[0].y && p.y <= area[2].y;
}
}  // namespace

std::string AppScript::StartFromPlayer(const std::string& json) {
    AppManager* app = AppManager::Running();
    if (!app) return "player needs the game (no app controller)";
    if (app->hasState()) return "player must come before the first frame";
    nlohmann::json record;
    try {
        record = engine::ParseJson(json);
    } catch (const std::exception& e) {
        return std::string("player: not JSON: ") + e.what();
    }
    if (!record.is_object()) return "player takes a JSON object";
    if (std::string error = ScriptRecord::Expand(record); !error.empty()) return "player: " + error;
    User user;
    try {
        user = UserSave::FromSaveText(record.dump());
    } catch (const std::exception& e) {
        return std::string("player: not a player record: ") + e.what();
    }
    if (!UserSave::SaveAppLocalData(user)) return "player: the save file could not be written";
    app->ReloadPlayer();
    return "";
}

std::optional<glm::vec2> AppScript::StageCardPoint(int stageId) {
    if (!UIViewManager::Running()) return std::nullopt;
    UILobby* lobby = UIViewManager::Running()->GetRegistered<UILobby>();
    if (!lobby || !lobby->gameObject().activeInHierarchy()) return std::nullopt;
    UIStageCard* card = nullptr;
    for (const auto& row : lobby->stageListItems()) {
        engine::Object* o = row.get();
        if (!o) continue;
        if (auto* basic = o->GetComponent<UIStageBasicListItem>()) {
            for (UIStageCard* c : {basic->first.get(), basic->second.get()})
                if (c && c->IsInit() && c->id() == stageId) card = c;
        } else if (auto* deco = o->GetComponent<UIStageDecoListItem>()) {
            if (deco->card && deco->card->IsInit() && deco->card->id() == stageId) card = deco->card.get();
        }
        if (card) break;
    }
    if (!card || !card->gameObject().activeInHierarchy()) return std::nullopt;
    auto* rect = engine::RectTransform::Of(card->gameObject());
    if (!rect) return std::nullopt;
    const auto c = rect->GetWorldCorners();
    const glm::vec2 centre((c[0] + c[2]) * 0.5f);
    // Only a card the player can see can be tapped: it must lie inside the list's window.
    if (lobby->scrollRect)
        if (auto* view = engine::RectTransform::Of(lobby->scrollRect->gameObject()); view && !Inside(view->GetWorldCorners(), centre))
            return std::nullopt;
    return centre;
}
