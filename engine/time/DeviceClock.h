#pragma once
// The device's clock as the game sees it: the OS clock (or a pinned moment, for tests) moved by
// an adjustable offset in hours, so that the script driver's "clock +HOURS" and tests can move the
// day without touching the machine. Everything in the game that asks "what time is it" asks here.
// Process-wide and single-threaded like the rest of the engine.
#include <optional>

#include "engine/time/DateTime.h"

namespace engine {

class DeviceClock {
public:
    static DateTime Now();                     // local time: pinned moment or OS clock, plus the offset
    static DateTime UtcNow();                  // the same moment in UTC

    static void SetOffsetHours(double hours);  // replaces the offset
    static void AddHours(double hours);        // moves the clock on (negative: back)
    static double OffsetHours();

    static void Pin(const DateTime& now);      // Now() returns this moment (plus the offset) until Unpin()
    static void Unpin();
    static void Reset();                       // no pin, no offset

private:
    static inline std::optional<DateTime> s_Pinned;
    static inline double s_OffsetHours = 0.0;
};

}  // namespace engine
