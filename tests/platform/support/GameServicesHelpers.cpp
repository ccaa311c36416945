#include "platform/support/GameServicesHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace platform_test {

using platform::DesktopGameServices;
using platform::GameServicesStatus;

void WaitIdle(DesktopGameServices& services, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        services.Poll();
        if (services.Idle()) return;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the game services did not answer within " << seconds << " s";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool OnlyResultsLeft(const DesktopGameServices& services) { return services.WorkDone() && !services.Idle(); }

bool SignInAndWait(DesktopGameServices& services) {
    std::optional<bool> result;
    services.SignIn([&](bool ok) {
        EXPECT_FALSE(result.has_value()) << "sign-in answered twice";
        result = ok;
    });
    WaitIdle(services);
    EXPECT_TRUE(result.has_value()) << "sign-in never answered";
    return result.value_or(false);
}

GameServicesStatus CommitAndWait(DesktopGameServices& services, const std::string& slot, const std::string& data,
                                 const platform::SavedGameMetadata& meta) {
    std::optional<GameServicesStatus> result;
    services.CommitSlot(slot, data, meta, [&](GameServicesStatus status) {
        EXPECT_FALSE(result.has_value()) << "upload answered twice";
        result = status;
    });
    WaitIdle(services);
    EXPECT_TRUE(result.has_value()) << "upload never answered";
    return result.value_or(GameServicesStatus::Failed);
}

ReadResult ReadAndWait(DesktopGameServices& services, const std::string& slot) {
    std::optional<ReadResult> result;
    services.ReadSlot(slot, [&](GameServicesStatus opened, const platform::SavedGameMetadata& meta,
                                const std::optional<std::string>& data) {
        EXPECT_FALSE(result.has_value()) << "read answered twice";
        result = ReadResult{opened, meta, data};
    });
    WaitIdle(services);
    EXPECT_TRUE(result.has_value()) << "read never answered";
    return result.value_or(ReadResult{});
}

}  // namespace platform_test
