#pragma once
// The lobby as the game builds it, headless: its real layout (Layouts/UILobby) under a canvas with
// the view manager, the standard popups and toasts built in code, the app controller started over
// small stage tables written for the test, the game's strings in English, fake platform services
// and a fresh data folder. Frames run on a fixed 1/60 s clock.
//
// Stages (firstOpenCoin in brackets): land 1: 1 Normal, 2 Normal, 3 Normal, 4 Deco, 5 Normal (50),
// 6 Deco; land 2: 7 Normal, 8 Deco. Every stage pays 10 / 20 / 40 coins up to 60.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "data/support/TestTables.h"
#include "engine/core/Engine.h"
#include "src/ui/UIView.h"

class AppManager;
class UILobby;
class UIViewManager;
class User;

// The more-games popup of the side menu, standing in for the real one (the back key opens it).
class UIMoreGames : public UIView {
    SHARDLANDS_COMPONENT(UIMoreGames)
};

class LobbyFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;
    static const char* StandardStages();

    engine::Engine engine;
    testtables::TempTables tables;
    std::filesystem::path dataDir;
    UIViewManager* views = nullptr;
    UILobby* lobby = nullptr;
    AppManager* app = nullptr;

    void SetUp() override { Boot(StandardStages()); }
    void TearDown() override;

    void Boot(const std::string& stageJson);   // tables, UI, controller; the player is a new one
    User& player();
    void SetStage(int id, int star, int paidCoin);   // a progress record as a solve would leave it
    void ShowLobby();                                 // the controller pushes the lobby; it fades in
    void Frames(int n);
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    void PressBack();                                 // the back key, one frame
    nlohmann::json Popups() const;
    std::string FrontView() const;
    std::string Text(int key) const;
    User SavedPlayer() const;                         // the save file as the next run would read it
};
