#pragma once
// The play screen as the game builds it, headless: its layout (Layouts/UIGame) under a canvas with
// the view manager, the standard popups and toasts built in code, small stage tables written for
// these tests, the game's strings, fake platform services and a player record held by a fake
// controller. The screen reaches the application through its game context, whose controller
// records saves, lobby returns, land loads and the loading view. Frames run on a fixed 1/60 s clock.
//
// Stages: land 1: 101 Normal, 102 Deco, 103 Normal (price 50), 104 Deco, 105 Normal;
// land 2: 201 Normal. Every stage pays 10 / 20 / 40 coins for 1 / 2 / 3 stars, up to 100.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/support/TestGame.h"
#include "data/support/TestTables.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "src/game/UIGame.h"
#include "src/user/User.h"

class ParticleMoveTarget2;
class UIViewManager;

class GameScreenFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;
    engine::Engine engine;
    testtables::TempTables tables;

    // The controller the screen talks to: leaving for the lobby removes the play screen.
    struct GameController : BasicAppController {
        GameScreenFixture* fixture = nullptr;
        void StartLobby() override;
    };
    GameController controller;
    TestGame testGame;
    User& player = controller.user();
    UIViewManager* views = nullptr;
    UIGame* game = nullptr;

    // What the screen asked of the application.
    int& saves = controller.saves;
    int& lobbyReturns = controller.lobbyStarts;
    std::vector<int>& loadingViews = controller.loadingLands;        // land ids of the land-change loading view
    std::vector<std::string>& landsLoaded = controller.loadedLands;  // scene names given to LoadLand
    nlohmann::json lastOutMessage;            // the out-message of the screen's last removal
    bool& landLoadSucceeds = controller.landLoadSucceeds;

    void SetUp() override;
    void TearDown() override;
    virtual const char* StageTable() const;   // the stages above; a test of other stages gives its own

    template <class F>
    void Frame(F&& feed) {
        engine.input().BeginFrame();
        feed(engine.input());
        engine.Step(kStep);
    }
    void Frame() {
        Frame([](engine::Input&) {});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    void Open(int stageId);                   // pushes the screen and starts the stage, as StartGame does
    void OpenAndPlay(int stageId);            // ... and runs until the arc-ball is on (Play, after its first steps)
    // A touch that holds still while the body is set facing the player, with its roll kept (or
    // set to `roll` degrees when given).
    void SolveNow(float roll = -1.0f);
    void RunResult(double seconds = 8.0);     // frames until the presentation has ended (or the time runs out)
    void SetAds(const std::string& mode);     // the fake ad network: reward, close, none, nofill, offline
    void LoadWithAds();                       // a video is loaded and ready
    // A coin counter with its coin flight (a particle system and the flight's count label) for
    // the view manager; returns the flight.
    ParticleMoveTarget2* AddCoinCounter();

    nlohmann::json State() const;             // the screen's `game` state
    std::vector<std::string> ResultParts() const;
    static nlohmann::json Popups();           // the popups shown since the test began
    static nlohmann::json Toasts();           // the toasts shown since the test began
    std::string Text(int key) const;          // the game's text of a key in English
};
