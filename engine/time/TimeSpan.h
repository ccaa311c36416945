/*
 * Wraps one signed 64-bit tick count in a small value type that can be added, negated and ordered.
 * The From functions round fractional units to whole ticks and the Total functions divide back to
 * fractional units; the arithmetic between them is on integers, so repeated sums gather no
 * rounding error.
 */
#pragma once
// A length of time in 100-nanosecond ticks, possibly negative. A plain value; the differences of
// DateTime and the timed rewards' left times are TimeSpans.
#include <cmath>
#include <compare>
#include <cstdint>

namespace engine {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : m_Ticks(ticks) {}

    // FromHours(1.5) gives 54,000,000,000 ticks. llround takes halves away from zero, so a
    // negative length rounds as the mirror of the positive one.
    static TimeSpan FromHours(double hours) { return TimeSpan(std::llround(hours * double(TicksPerHour))); }        // rounded to a tick
    static TimeSpan FromMinutes(double minutes) { return TimeSpan(std::llround(minutes * double(TicksPerMinute))); }
    static TimeSpan FromSeconds(double seconds) { return TimeSpan(std::llround(seconds * double(TicksPerSecond))); }

    constexpr std::int64_t Ticks() const { return m_Ticks; }
    // The whole length in one unit, not a clock part: 90 minutes reads as 1.5 here and as 90 from
    // TotalMinutes.
    constexpr double TotalHours() const { return double(m_Ticks) / double(TicksPerHour); }      // fractional
    constexpr double TotalMinutes() const { return double(m_Ticks) / double(TicksPerMinute); }
    constexpr double TotalSeconds() const { return double(m_Ticks) / double(TicksPerSecond); }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(m_Ticks + o.m_Ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(m_Ticks - o.m_Ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-m_Ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t m_Ticks = 0;
};

}  // namespace engine
