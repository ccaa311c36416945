#pragma once
// Waiting for the game services' answers in tests: Poll as the game does once a frame, until the
// answer has come (or a generous deadline has passed, which fails the test).
#include <optional>
#include <string>

#include "platform/games/DesktopGameServices.h"

namespace platform_test {

struct ReadResult {
    platform::GameServicesStatus opened = platform::GameServicesStatus::Failed;
    platform::SavedGameMetadata meta;
    std::optional<std::string> data;
};

// Polls until no work is queued, under way or waiting to be delivered.
void WaitIdle(platform::DesktopGameServices& services, double seconds = 60.0);
// True when the worker has finished everything and only answers wait for Poll.
bool OnlyResultsLeft(const platform::DesktopGameServices& services);

bool SignInAndWait(platform::DesktopGameServices& services);
platform::GameServicesStatus CommitAndWait(platform::DesktopGameServices& services, const std::string& slot,
                                           const std::string& data, const platform::SavedGameMetadata& meta);
ReadResult ReadAndWait(platform::DesktopGameServices& services, const std::string& slot);

}  // namespace platform_test
