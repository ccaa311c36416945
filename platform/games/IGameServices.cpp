#include "platform/games/IGameServices.h"

#include <algorithm>
#include <utility>

namespace platform {

const char* ToString(GameServicesStatus status) {
    switch (status) {
        case GameServicesStatus::Success: return "success";
        case GameServicesStatus::NotSignedIn: return "not signed in";
        case GameServicesStatus::NotFound: return "no saved game";
        case GameServicesStatus::AuthFailed: return "account refused";
        case GameServicesStatus::NetworkError: return "network error";
        case GameServicesStatus::KeptOther: return "another device's longer game was kept";
        case GameServicesStatus::Failed: return "failed";
    }
    return "failed";
}

const FakeGameServices::Slot* FakeGameServices::FindSlot(const std::string& name) const {
    auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.first == name; });
    // The pointer leads into `slots`; adding a slot may move the elements and leave it dangling.
    return it == slots.end() ? nullptr : &it->second;
}

void FakeGameServices::PutSlot(const std::string& name, Slot slot) {
    auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.first == name; });
    if (it == slots.end()) slots.emplace_back(name, std::move(slot));
    else it->second = std::move(slot);
}

void FakeGameServices::UseAccount(const CloudAccount& account) {
    account_ = account;
    // Steps already pending are kept: a commit queued before the change finds nobody signed in and
    // answers NotSignedIn.
    signedIn_ = false;
    calls.push_back("UseAccount");
}

void FakeGameServices::Later(std::function<void()> step) {
    if (immediate) step();
    else pending_.push_back(std::move(step));
}

void FakeGameServices::SignIn(SignInDone done) {
    calls.push_back("SignIn");
    Later([this, done = std::move(done)] {
        signedIn_ = signInSucceeds && networkUp;
        if (done) done(signedIn_);
    });
}

void FakeGameServices::ShowAchievements() {
    if (signedIn_) calls.push_back("ShowAchievements");
}
void FakeGameServices::ShowLeaderboards() {
    if (signedIn_) calls.push_back("ShowLeaderboards");
}
void FakeGameServices::ReportAchievement(const std::string& achievementId, double progress) {
    // std::to_string prints six decimals, so progress 0.5 on "first" is recorded as
    // "ReportAchievement first 0.500000".
    if (signedIn_) calls.push_back("ReportAchievement " + achievementId + " " + std::to_string(progress));
}
void FakeGameServices::ReportScore(const std::string& leaderboardId, std::int64_t score) {
    if (signedIn_) calls.push_back("ReportScore " + leaderboardId + " " + std::to_string(score));
}

void FakeGameServices::CommitSlot(const std::string& slot, const std::string& data, const SavedGameMetadata& meta,
                                  CommitDone done) {
    calls.push_back("CommitSlot " + slot);
    Later([this, slot, data, meta, done = std::move(done)] {
        GameServicesStatus status = GameServicesStatus::Success;
        if (!signedIn_) status = GameServicesStatus::NotSignedIn;
        else if (!networkUp) status = GameServicesStatus::NetworkError;
        else if (openFails) status = *std::exchange(openFails, std::nullopt);
        if (status == GameServicesStatus::Success) {
            // A confirmed upload replaces the slot; only a copy written meanwhile is weighed.
            if (auto other = std::exchange(otherDeviceWrites, std::nullopt)) {
                PutSlot(slot, *other);
                if (other->meta.playedTimeMs > meta.playedTimeMs) status = GameServicesStatus::KeptOther;
            }
            if (status == GameServicesStatus::Success) PutSlot(slot, Slot{data, meta});
        }
        if (done) done(status);
    });
}

void FakeGameServices::ReadSlot(const std::string& slot, ReadDone done) {
    calls.push_back("ReadSlot " + slot);
    Later([this, slot, done = std::move(done)] {
        GameServicesStatus status = GameServicesStatus::Success;
        const Slot* held = FindSlot(slot);
        if (!signedIn_) status = GameServicesStatus::NotSignedIn;
        else if (!networkUp) status = GameServicesStatus::NetworkError;
        else if (openFails) status = *std::exchange(openFails, std::nullopt);
        else if (!held) status = GameServicesStatus::NotFound;
        if (!done) return;
        if (status != GameServicesStatus::Success) {
            done(status, SavedGameMetadata{}, std::nullopt);
            return;
        }
        // Success implies `held` is not null, because the last test above turned a missing slot
        // into NotFound.
        SavedGameMetadata meta = held->meta;
        std::optional<std::string> data;
        // With readFails set, the callback sees Success and the metadata but no data: opened, then
        // unreadable.
        if (!readFails) data = held->data;
        done(status, meta, data);
    });
}

void FakeGameServices::Poll() {
    // Callbacks may queue more work; that waits for the next Poll.
    auto ready = std::move(pending_);
    // A moved-from vector has no guaranteed contents; clearing it makes sure no step runs twice.
    pending_.clear();
    for (auto& step : ready) step();
}

}  // namespace platform
