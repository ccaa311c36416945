#pragma once
// The lobby as the game builds it, headless: its real layout (Layouts/UILobby) and the land
// browser's (Layouts/UIMyLands) under a canvas with the view manager, the standard popups and
// toasts built in code, small stage tables written for the test, the game's strings in English,
// fake platform services and a fresh data folder. Frames run on a fixed 1/60 s clock.
//
// By default the lobby runs on a small controller (TestGame): the test reads what the lobby asked
// of it (the stages started, the blur, the zoom, the saves, the land loads) and the sounds it
// played. Tests of the back key boot the real controller instead (Boot with Controller::Game),
// which owns that key.
//
// Stages (firstOpenCoin in brackets): land 1: 1 Normal, 2 Normal, 3 Normal, 4 Deco, 5 Normal (50),
// 6 Deco; land 2: 7 Normal, 8 Deco. Every stage pays 10 / 20 / 40 coins up to 60.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/support/TestGame.h"
#include "data/support/TestTables.h"
#include "engine/core/Engine.h"
#include "src/ui/UIView.h"

class AppManager;
class UILobby;
class UIMyLands;
class UIViewManager;
class User;

class LobbyFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;
    static const char* StandardStages();
    static const char* StandardLands();    // land 1 Land_Meadow, land 2 Land_Seaside, both in use
    enum class Controller { Test, Game };

    // The small controller: it records what the lobby asked and writes the record when asked to
    // save, as the game's does, so the test can read the save file.
    struct LobbyController : BasicAppController {
        bool SaveAppLocalData() override;
    };

    engine::Engine engine;
    testtables::TempTables tables;
    std::filesystem::path dataDir;
    LobbyController controller;
    TestGame game;                         // its context hands `controller` to the lobby
    UIViewManager* views = nullptr;
    UILobby* lobby = nullptr;
    UIMyLands* myLands = nullptr;          // the land browser, closed
    std::string landJson = StandardLands();   // the land table Boot writes
    AppManager* app = nullptr;             // only with Controller::Game

    void SetUp() override { Boot(StandardStages()); }
    void TearDown() override;

    // Tables, UI and controller; the player is a new one who has finished the tutorial and taken
    // today's daily gift.
    void Boot(const std::string& stageJson, Controller controllerKind = Controller::Test);
    User& player();
    const TableManager& Tables() const;               // the tables the lobby reads (the real controller's own)
    void SetStage(int id, int star, int paidCoin);   // a progress record as a solve would leave it
    void ShowLobby();                                 // the lobby is pushed (by the controller) and fades in
    void Frames(int n);
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    void PressBack();                                 // the back key, one frame
    const std::vector<std::string>& Sounds() const;   // the effects played through the game's sound, in order
    nlohmann::json Popups() const;
    nlohmann::json Toasts() const;
    std::string FrontView() const;
    std::string Text(int key) const;
    User SavedPlayer() const;                         // the save file as the next run would read it
};
