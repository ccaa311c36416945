#pragma once
// The game's door to the platform's game services: sign-in, the player's name and picture, the
// achievement and leaderboard screens and reports, and the one saved-game slot that holds a copy
// of the local save text (the cloud save of the side menu).
//
// The slot is named after the game's package ("<package>.userdata"); each upload carries the local
// time of the upload as its description ("yyyy-MM-dd HH:mm:ss") and the player's total played time,
// by which the services keep the longer game when two devices upload. Every result reaches its
// callback on the main thread: the manager polls the services once a frame. The manager shows
// nothing itself; its callers turn the results into popups and toasts.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "platform/games/IGameServices.h"
#include "src/services/SingletonComponent.h"

class GameServicesManager : public SingletonComponent<GameServicesManager> {
    SHARDLANDS_COMPONENT(GameServicesManager)
public:
    using Status = platform::GameServicesStatus;
    using SaveDone = std::function<void(Status status)>;
    // `data` is "" when the slot could not be opened or read.
    using LoadDone = std::function<void(Status status, const platform::SavedGameMetadata& meta, const std::string& data)>;

    // A one-shot listener: told the result of the next sign-in, after that sign-in's own callback,
    // and then cleared.
    std::function<void(bool)> OnLogin;

    void Init() override {}

    void Login(std::function<void(bool)> callback);
    bool IsAuth() const;
    platform::SignInProblem LastSignInProblem() const;   // why the last sign-in failed, where the player can mend it
    std::string GetUserName() const;       // "" when nobody is signed in
    std::string GetUserImageUrl() const;   // "" when nobody is signed in or there is no picture

    // The platform's screens and reports: nothing unless signed in; results are ignored.
    void ShowAchievement();
    void ShowLeaderboard();
    void ReportProgress(const std::string& achievementId);                 // unlocks it (progress 100)
    void ReportScore(const std::string& leaderboardId, std::int64_t score);

    // Uploads the save text with the played time and the upload's local time; does not sign in.
    void SaveGame(const std::string& data, engine::TimeSpan totalPlayedTime, SaveDone callback);
    // Downloads the slot (from the services' source, never a cache); does not sign in. A read that
    // fails after the slot was opened gives Success and "".
    void LoadGame(LoadDone callback);

    static std::string GetSaveFileName();                         // "<package id>.userdata"
    static std::string Description(const engine::DateTime& localTime);   // "yyyy-MM-dd HH:mm:ss"

    // Delivers the services' finished work; the manager's own frame step calls it.
    void Poll();
    void Update() override { Poll(); }

private:
    static platform::IGameServices& Services();
};
