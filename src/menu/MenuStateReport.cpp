// The script driver's view of the side menu and the more-games popup: `state` gets "sideMenu"
// (the panel's position, the switches and what the sound manager made of them), "moreGames" (the
// popup's fade and its list: the featured app, the rows shown, the no-network block) and
// "platform" (the pages and apps a headless run was asked to open, the scheduled notifications).
#include <cmath>

#include "engine/app/ScriptDriver.h"
#include "engine/scene/Object.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Platform.h"
#include "platform/apps/IAppLauncher.h"
#include "platform/notify/INotifications.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/local/AppSound.h"
#include "src/local/SoundManager.h"
#include "src/crossapp/UIPortraitController.h"
#include "src/menu/UIMoreGames.h"
#include "src/menu/UISideMenu.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "src/ui/UIViewManager.h"
#include "src/user/Config.h"

namespace {
nlohmann::json Vec(glm::vec2 v) { return {std::lround(v.x), std::lround(v.y)}; }

nlohmann::json SideMenu() {
    if (!UIViewManager::Running()) return nullptr;
    auto* menu = UIViewManager::Running()->GetRegistered<UISideMenu>();
    if (!menu) return nullptr;
    nlohmann::json out = {{"active", menu->gameObject().activeSelf()},
                          {"isBackButton", menu->IsBackButton()},
                          {"input", menu->graphicRaycaster && menu->graphicRaycaster->enabled()},
                          {"originalPos", Vec(menu->originalPos())},
                          {"version", menu->version ? nlohmann::json(menu->version->text()) : nlohmann::json(nullptr)}};
    if (menu->panel) out["pos"] = Vec(menu->panel->anchoredPosition);
    auto shown = [](const engine::Ref<engine::Object>& on, const engine::Ref<engine::Object>& off) -> nlohmann::json {
        if (!on || !off) return nullptr;
        if (on->activeSelf() == off->activeSelf()) return "both";   // never: a switch shows one look
        return on->activeSelf() ? "on" : "off";
    };
    out["looks"] = {{"sound", shown(menu->soundOn, menu->soundOff)},
                    {"bgm", shown(menu->bgmOn, menu->bgmOff)},
                    {"vibration", shown(menu->vibrationOn, menu->vibrationOff)}};
    if (GameContext* context = UIViewManager::Running()->context(); context && context->app) {
        Config& config = context->App().config();
        out["config"] = {{"sound", config.isSound()}, {"bgm", config.isBgm()}, {"vibration", config.isVibration()}};
    }
    if (const SoundManager* sound = AppSound::Shared().manager())
        out["soundManager"] = {{"sfx", sound->sfxEnable()}, {"bgm", sound->bgmEnable()}};
    return out;
}

nlohmann::json PlatformState() {
    nlohmann::json out = nlohmann::json::object();
    if (auto* fake = dynamic_cast<platform::FakeAppLauncher*>(&platform::Platform::Launcher())) {
        out["openedUrls"] = fake->opened;
        out["launchedApps"] = fake->launched;
    }
    nlohmann::json scheduled = nlohmann::json::array();
    for (const auto& n : platform::Platform::Notifications().Scheduled()) scheduled.push_back({{"title", n.title}, {"delaySeconds", n.delaySeconds}});
    out["notifications"] = scheduled;
    return out;
}

nlohmann::json MoreGames() {
    if (!UIViewManager::Running()) return nullptr;
    auto* popup = UIViewManager::Running()->GetRegistered<UIMoreGames>();
    if (!popup) return nullptr;
    nlohmann::json out = {{"active", popup->gameObject().activeSelf()},
                          {"isRequest", popup->isRequest()},
                          {"alpha", popup->canvasGroup ? std::round(popup->canvasGroup->alpha * 100) / 100 : 1.0},
                          {"input", popup->graphicRaycaster && popup->graphicRaycaster->enabled()},
                          {"offers", popup->offers()}};
    if (auto* list = popup->portraitController.get()) {
        out["listShown"] = list->gameObject().activeSelf();
        out["noNetwork"] = list->noNetwork && list->noNetwork->activeSelf();
        const bool featured = list->mainRoot && list->mainRoot->activeSelf();
        out["featured"] = featured && list->mainTitle ? nlohmann::json(list->mainTitle->text()) : nlohmann::json(nullptr);
        out["featuredIcon"] = featured && list->mainIcon && list->mainIcon->color.r == 1.0f;
        nlohmann::json rows = nlohmann::json::array();
        for (auto* row : list->Rows())
            if (row->gameObject().activeSelf()) rows.push_back(row->package);
        out["rows"] = rows;
    }
    return out;
}

const bool kRegistered = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
    script.AddStateReporter("sideMenu", SideMenu);
    script.AddStateReporter("platform", PlatformState);
    script.AddStateReporter("moreGames", MoreGames);
});
}  // namespace
