/*
 * Supplies the current time as a base moment plus an adjustable number of hours. The base is the
 * pinned moment when there is one, otherwise the system clock, and local time is derived from the
 * adjusted UTC time.
 */
#include "engine/time/DeviceClock.h"

#include <chrono>

namespace engine {
namespace {
DateTime SystemUtcNow() {
    using namespace std::chrono;
    // system_clock counts from 1970; one DateTime tick is 100 ns.
    const auto since = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(system_clock::now().time_since_epoch());
    return DateTime(DateTime::UnixEpochTicks + since.count(), DateTime::Kind::Utc);
}
}  // namespace

DateTime DeviceClock::UtcNow() {
    // A pinned base does not advance; ToUtc reads an unspecified one as local time.
    const DateTime base = s_Pinned ? s_Pinned->ToUtc() : SystemUtcNow();
    return base.AddHours(s_OffsetHours);
}

DateTime DeviceClock::Now() { return UtcNow().ToLocal(); }

void DeviceClock::SetOffsetHours(double hours) { s_OffsetHours = hours; }
void DeviceClock::AddHours(double hours) { s_OffsetHours += hours; }
double DeviceClock::OffsetHours() { return s_OffsetHours; }

// Leaves the hour offset in force, so UtcNow returns the pinned moment plus that offset.
void DeviceClock::Pin(const DateTime& now) { s_Pinned = now; }
void DeviceClock::Unpin() { s_Pinned.reset(); }
void DeviceClock::Reset() {
    s_Pinned.reset();
    s_OffsetHours = 0.0;
}

}  // namespace engine
