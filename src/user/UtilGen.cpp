#include "src/user/UtilGen.h"

#include <random>

#include "engine/time/DeviceClock.h"

std::string UtilGen::Name() {
    // Truncation to 32 bits keeps the low bits, like a signed 32-bit cast of the seconds.
    const auto seconds = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(engine::DeviceClock::UtcNow().UnixSeconds())));
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int32_t> pick(0, 999'999);
    const int32_t r1 = pick(random);
    const int32_t r2 = pick(random);
    return Name(seconds, r1, r2);
}

std::string UtilGen::Name(int32_t unixSeconds, int32_t r1, int32_t r2) {
    // 32-bit signed addition that wraps: done in unsigned arithmetic, where wrapping is defined.
    const uint32_t sum = static_cast<uint32_t>(r1) + static_cast<uint32_t>(unixSeconds) + static_cast<uint32_t>(r2);
    return std::to_string(static_cast<int32_t>(sum));
}
