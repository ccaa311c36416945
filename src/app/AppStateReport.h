#pragma once
// What the script driver's `state` reports of the flow: "app" (the controller's state and the
// camera), "user" (coins, current land, tutorial and each stage's progress), "lobby" (the list's
// rows of stage ids and the presentation flags), "land" (the active land scene and its visible
// decorations), "views" (the open views, bottom first, the front view, the open popups with their
// texts, and every popup and toast shown since start), "coinCounter" (the amount the top counter
// shows and its state), "analytics" (the names of the analytics events sent, when the service
// keeps them) and "fonts" (the fonts the interface's texts use, by root object). Registered once
// at start; reads, never changes.
#include <nlohmann/json.hpp>

class AppStateReport {
public:
    static nlohmann::json App();
    static nlohmann::json UserState();
    static nlohmann::json Lobby();
    static nlohmann::json Land();
    static nlohmann::json Views();
    static nlohmann::json CoinCounter();
    static nlohmann::json Analytics();
    static nlohmann::json Fonts();
};
