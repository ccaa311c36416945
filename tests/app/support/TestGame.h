#pragma once
// A game context around a BasicAppController, for screen tests that run without booting the game:
// the view stack hands it to every view, and the test reads what the screens asked of the
// controller (saves, stages started, blur, zoom) from `app` and the sounds from `sound`.
#include <string>
#include <vector>

#include "src/services/Advertising.h"
#include "src/ui/BasicAppController.h"
#include "src/ui/GameContext.h"
#include "src/data/TableManager.h"
#include "src/ui/UIViewManager.h"

// Sound that only remembers: effect names in order, the music track and the switches.
struct RecordingSound : IGameSound {
    std::vector<std::string> played;
    std::string track;
    bool bgm = true, sfx = true;
    void PlayOneShot(const std::string& clipName, float /*volume*/) override { played.push_back(clipName); }
    void PlayBGM(const std::string& clipName) override { track = clipName; }
    std::string playingBGM() const override { return bgm ? track : ""; }
    void EnableBgm(bool enable) override { bgm = enable; }
    void EnableSfx(bool enable) override { sfx = enable; }
};

struct TestGame {
    BasicAppController app;
    RecordingSound sound;
    TableManager noTables;   // the tables until the test hands its own to UseTables
    GameContext context;

    TestGame() {
        context.app = &app;
        context.sound = &sound;
        UseTables(noTables);
    }
    // The tables the screens and the controller's record read (the test keeps them alive).
    void UseTables(const TableManager& tables) {
        context.tables = &tables;
        app.tables = &tables;
    }
    // The game's rewarded videos for the screens (the ad manager singleton, on the platform's ad
    // network); a test that offers videos starts it with Init.
    Advertising* UseAds() {
        context.ads = Advertising::Instance();
        return context.ads;
    }
    // Hands the context to the view stack (and through it to its views and coin counter).
    void Attach(UIViewManager* views) {
        context.views = views;
        if (views) views->SetContext(&context);
    }
};
