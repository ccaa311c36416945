#include "src/services/GameServicesManager.h"

#include <cstdio>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/time/DeviceClock.h"
#include "platform/Platform.h"
#include "src/services/AppStore.h"

SHARDLANDS_REGISTER_COMPONENT(GameServicesManager)

platform::IGameServices& GameServicesManager::Services() { return platform::Platform::GameServices(); }

std::string GameServicesManager::GetSaveFileName() { return std::string(AppStore::ApplicationIdentifier) + ".userdata"; }

std::string GameServicesManager::Description(const engine::DateTime& localTime) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", localTime.Year(), localTime.Month(), localTime.Day(),
                  localTime.Hour(), localTime.Minute(), localTime.Second());
    return text;
}

void GameServicesManager::Login(std::function<void(bool)> callback) {
    // Each sign-in asks the services afresh; the listener set now hears of this one's result.
    engine::Ref<GameServicesManager> self(this);
    Services().SignIn([self, callback = std::move(callback)](bool ok) {
        if (!ok) engine::Log::Info("game services: sign-in refused");
        if (callback) callback(ok);
        GameServicesManager* manager = self.get();
        if (!manager || !manager->OnLogin) return;
        auto listener = std::exchange(manager->OnLogin, nullptr);
        listener(ok);
    });
}

bool GameServicesManager::IsAuth() const { return Services().IsSignedIn(); }

platform::SignInProblem GameServicesManager::LastSignInProblem() const { return Services().LastSignInProblem(); }

std::string GameServicesManager::GetUserName() const { return IsAuth() ? Services().UserName() : std::string(); }

std::string GameServicesManager::GetUserImageUrl() const { return IsAuth() ? Services().UserImageUrl() : std::string(); }

void GameServicesManager::ShowAchievement() {
    if (IsAuth()) Services().ShowAchievements();
}

void GameServicesManager::ShowLeaderboard() {
    if (IsAuth()) Services().ShowLeaderboards();
}

void GameServicesManager::ReportProgress(const std::string& achievementId) {
    if (IsAuth()) Services().ReportAchievement(achievementId, 100.0);
}

void GameServicesManager::ReportScore(const std::string& leaderboardId, std::int64_t score) {
    if (IsAuth()) Services().ReportScore(leaderboardId, score);
}

void GameServicesManager::SaveGame(const std::string& data, engine::TimeSpan totalPlayedTime, SaveDone callback) {
    platform::SavedGameMetadata meta;
    meta.playedTimeMs = totalPlayedTime.Ticks() / (engine::TimeSpan::TicksPerSecond / 1000);
    meta.description = Description(engine::DeviceClock::Now());
    Services().CommitSlot(GetSaveFileName(), data, meta, [callback = std::move(callback)](Status status) {
        if (status != Status::Success) engine::Log::Info(std::string("game services: the upload failed: ") + platform::ToString(status));
        if (callback) callback(status);
    });
}

void GameServicesManager::LoadGame(LoadDone callback) {
    Services().ReadSlot(GetSaveFileName(), [callback = std::move(callback)](Status opened, const platform::SavedGameMetadata& meta,
                                                                           const std::optional<std::string>& data) {
        if (opened != Status::Success) engine::Log::Info(std::string("game services: the download failed: ") + platform::ToString(opened));
        else if (!data) engine::Log::Info("game services: the saved game was opened but could not be read");
        if (callback) callback(opened, meta, opened == Status::Success && data ? *data : std::string());
    });
}

void GameServicesManager::Poll() { Services().Poll(); }
