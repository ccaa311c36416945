#pragma once
// A calendar date and time of day counted in 100-nanosecond ticks from 0001-01-01 00:00:00, with
// a kind: Local (the device's wall clock), Utc, or Unspecified. A plain value with no clock of its
// own (the current time comes from DeviceClock). Its text form is the one the save file uses:
// "yyyy-MM-ddTHH:mm:ss", then "." and up to seven fraction digits without trailing zeros (nothing
// when the fraction is zero), then the offset "+09:00" for a local time, "Z" for UTC, nothing for
// an unspecified one. The device's time zone comes from the OS (TZ / tzset).
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/TimeSpan.h"

namespace engine {

class DateTime {
public:
    enum class Kind { Unspecified, Utc, Local };

    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999LL;   // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000LL;

    constexpr DateTime() = default;                                   // the minimum value, unspecified
    constexpr DateTime(std::int64_t ticks, Kind kind) : m_Ticks(ticks), m_Kind(kind) {}

    static constexpr DateTime MinValue() { return DateTime(); }       // 0001-01-01T00:00:00, unspecified
    // From calendar fields (month 1-12, day 1-31); nullopt when a field is out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                             std::int64_t fractionTicks = 0, Kind kind = Kind::Unspecified);
    static DateTime FromUnixSecondsUtc(std::int64_t seconds);        // a UTC value from seconds since 1970

    // Reads the text form above; an offset or "Z" gives the device's local time of that moment.
    // nullopt for anything that is not such a text.
    static std::optional<DateTime> Parse(std::string_view text);

    std::string ToString() const;                                     // the text form above

    std::int64_t Ticks() const { return m_Ticks; }
    Kind kind() const { return m_Kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    std::int64_t FractionTicks() const { return ((m_Ticks % TimeSpan::TicksPerSecond) + TimeSpan::TicksPerSecond) % TimeSpan::TicksPerSecond; }

    DateTime ToLocal() const;      // the same moment on the device's wall clock; unspecified counts as UTC
    DateTime ToUtc() const;        // the same moment in UTC; unspecified counts as local
    int UtcOffsetSeconds() const;  // the device's offset from UTC at this moment (0 for UTC values)
    std::int64_t UnixSeconds() const;   // whole seconds since 1970-01-01 UTC, rounded down

    DateTime operator+(TimeSpan span) const { return DateTime(m_Ticks + span.Ticks(), m_Kind); }
    DateTime operator-(TimeSpan span) const { return DateTime(m_Ticks - span.Ticks(), m_Kind); }
    DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
    // The difference of two values. Values of one kind subtract as they stand (wall-clock ticks);
    // a local and a UTC value are compared as moments.
    TimeSpan operator-(const DateTime& other) const;
    bool operator==(const DateTime& o) const { return m_Ticks == o.m_Ticks && m_Kind == o.m_Kind; }
    std::strong_ordering operator<=>(const DateTime& o) const {
        if (auto c = m_Ticks <=> o.m_Ticks; c != 0) return c;
        return m_Kind <=> o.m_Kind;
    }

private:
    std::int64_t m_Ticks = 0;
    Kind m_Kind = Kind::Unspecified;
};

}  // namespace engine
