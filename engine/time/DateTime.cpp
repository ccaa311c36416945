/*
 * Converts a tick count to and from calendar fields, ISO-style text and Unix seconds. Two helpers
 * map dates to day numbers counted from 1970, and kDaysToEpoch shifts those to the ticks' own zero
 * in year 1. Zone offsets come from the C library, looked up by UTC moment on the way to local
 * time and by wall clock on the way back, because the two differ around a daylight saving change.
 * Parse validates through FromParts and returns a local value when the text names a zone, an
 * unspecified one when it does not.
 */
#include "engine/time/DateTime.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day comes last and January and February belong to
    // the year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The month index runs from March = 0, and (153 * index + 2) / 5 is the number of days before
    // that month: 31 for April, 61 for May. The -3 wraps in unsigned arithmetic and the sum still
    // comes out right.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. On the last day of an era, doe 146096, it
    // computes (146096 - 100 + 4 - 1) / 365 = 399; plain division would give 400, a year outside
    // the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the March-based year: January and February go back to the following calendar year.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// DaysFromCivil(1, 1, 1) is -719162, so this is 719162.
const std::int64_t kDaysToEpoch = -DaysFromCivil(1, 1, 1);   // days from 0001-01-01 to 1970-01-01

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// C++ division truncates toward zero; this rounds down. Second -1 must fall on day -1, the last of
// 1969, where -1 / 86400 would give day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The device's offset from UTC (seconds) at a UTC moment, from the OS time zone.
int OffsetAtUtc(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // When the OS cannot convert the moment, local time is treated as UTC.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

// The device's offset at a local wall-clock moment (for a moment the clock skips or repeats,
// the OS's choice).
int OffsetAtLocal(std::int64_t wallSeconds) {
    // Splits the wall time into fields as if it were UTC, then lets mktime read them as local; the
    // gap between the two is the offset. At +09:00, wall second 32400 (09:00 on 1970-01-01) gives
    // utc 0 and so an offset of 32400.
    const std::int64_t days = FloorDiv(wallSeconds, 86400);
    const std::int64_t secs = wallSeconds - days * 86400;
    const Civil c = CivilFromDays(days);
    std::tm tm{};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = static_cast<int>(secs / 3600);
    tm.tm_min = static_cast<int>(secs / 60 % 60);
    tm.tm_sec = static_cast<int>(secs % 60);
    // A negative value makes mktime work out for itself whether daylight saving applies.
    tm.tm_isdst = -1;
    const std::time_t utc = std::mktime(&tm);
    // mktime returns -1 on failure, but -1 is also the real second before 1970. With a 1969 date
    // it is taken as real; otherwise the offset is looked up as if the wall time were UTC.
    if (utc == static_cast<std::time_t>(-1) && tm.tm_year != 69) return OffsetAtUtc(wallSeconds);
    return static_cast<int>(wallSeconds - static_cast<std::int64_t>(utc));
}

std::int64_t UnixSecondsOfTicks(std::int64_t ticks) { return FloorDiv(ticks - DateTime::UnixEpochTicks, kTicksPerSecond); }

// Reads exactly count digits, with no sign or spaces. pos moves only on success, but value may be
// overwritten on failure.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& value) {
    if (pos + count > text.size()) return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            std::int64_t fractionTicks, Kind kind) {
    // The month test must come before DaysInMonth, which uses the month as an array index. Second
    // 60 is refused, so leap seconds cannot be represented.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || fractionTicks < 0 ||
        fractionTicks >= kTicksPerSecond)
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysToEpoch;
    const std::int64_t ticks = days * kTicksPerDay + (std::int64_t(hour) * 3600 + minute * 60 + second) * kTicksPerSecond + fractionTicks;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromUnixSecondsUtc(std::int64_t seconds) { return DateTime(UnixEpochTicks + seconds * kTicksPerSecond, Kind::Utc); }

namespace {
// Rounding the day down keeps the result within 0 to one day, even for negative ticks.
std::int64_t TickOfDay(std::int64_t ticks) { return ticks - FloorDiv(ticks, kTicksPerDay) * kTicksPerDay; }
}  // namespace

int DateTime::Year() const { return CivilFromDays(FloorDiv(m_Ticks, kTicksPerDay) - kDaysToEpoch).year; }
int DateTime::Month() const { return CivilFromDays(FloorDiv(m_Ticks, kTicksPerDay) - kDaysToEpoch).month; }
int DateTime::Day() const { return CivilFromDays(FloorDiv(m_Ticks, kTicksPerDay) - kDaysToEpoch).day; }
int DateTime::Hour() const { return static_cast<int>(TickOfDay(m_Ticks) / TimeSpan::TicksPerHour); }
int DateTime::Minute() const { return static_cast<int>(TickOfDay(m_Ticks) % TimeSpan::TicksPerHour / TimeSpan::TicksPerMinute); }
int DateTime::Second() const { return static_cast<int>(TickOfDay(m_Ticks) % TimeSpan::TicksPerMinute / kTicksPerSecond); }

DateTime DateTime::ToLocal() const {
    if (m_Kind == Kind::Local) return *this;
    const int offset = OffsetAtUtc(UnixSecondsOfTicks(m_Ticks));
    return DateTime(m_Ticks + std::int64_t(offset) * kTicksPerSecond, Kind::Local);
}

DateTime DateTime::ToUtc() const {
    if (m_Kind == Kind::Utc) return *this;
    const int offset = OffsetAtLocal(UnixSecondsOfTicks(m_Ticks));
    return DateTime(m_Ticks - std::int64_t(offset) * kTicksPerSecond, Kind::Utc);
}

int DateTime::UtcOffsetSeconds() const {
    if (m_Kind == Kind::Utc) return 0;
    return OffsetAtLocal(UnixSecondsOfTicks(m_Ticks));
}

std::int64_t DateTime::UnixSeconds() const { return UnixSecondsOfTicks(ToUtc().m_Ticks); }

TimeSpan DateTime::operator-(const DateTime& other) const {
    // Only a Utc and Local pair is converted. An unspecified value on either side subtracts raw
    // ticks, as do two local ones: 01:00 to 04:00 across a one-hour skip gives three hours, though
    // two passed.
    if ((m_Kind == Kind::Utc) != (other.m_Kind == Kind::Utc) && m_Kind != Kind::Unspecified &&
        other.m_Kind != Kind::Unspecified)
        return TimeSpan(ToUtc().m_Ticks - other.ToUtc().m_Ticks);
    return TimeSpan(m_Ticks - other.m_Ticks);
}

std::string DateTime::ToString() const {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
    std::string out(buf, static_cast<size_t>(n));
    if (std::int64_t fraction = FractionTicks(); fraction != 0) {
        char digits[8];
        // Zero-padding to seven digits keeps each digit's place before trailing zeros are cut:
        // 1200 ticks become "0001200", then "00012".
        std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(fraction));
        std::string f(digits);
        f.erase(f.find_last_not_of('0') + 1);
        out += "." + f;
    }
    if (m_Kind == Kind::Utc) {
        out += "Z";
    } else if (m_Kind == Kind::Local) {
        const int offset = UtcOffsetSeconds();
        // The sign is printed separately, so an offset of -12600 becomes 210 minutes and then
        // "-03:30". Odd seconds in the offset are dropped.
        const int minutes = (offset < 0 ? -offset : offset) / 60;
        n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    size_t pos = 0;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second))
        return std::nullopt;
    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        size_t digits = 0;
        // The first digit is worth a tenth of a second, 1,000,000 ticks, and each later one a
        // tenth of that: ".25" gives 2,000,000 + 500,000.
        std::int64_t scale = kTicksPerSecond / 10;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits beyond the seventh are finer than a tick and are dropped.
            if (digits < 7) fraction += (text[pos] - '0') * scale, scale /= 10;
            ++digits;
            ++pos;
        }
        if (digits == 0) return std::nullopt;
    }
    auto value = FromParts(year, month, day, hour, minute, second, fraction, Kind::Unspecified);
    if (!value) return std::nullopt;
    if (pos == text.size()) return value;
    if (text[pos] == 'Z' && pos + 1 == text.size()) {
        const DateTime local = DateTime(value->m_Ticks, Kind::Utc).ToLocal();
        if (local.m_Ticks < 0 || local.m_Ticks > MaxTicks) return std::nullopt;
        return local;
    }
    if (text[pos] != '+' && text[pos] != '-') return std::nullopt;
    // The sign is kept apart from the hours because "-00:30" reads as hour 0, which could not
    // carry it.
    const int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int offH, offM;
    if (!ReadDigits(text, pos, 2, offH) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, offM) ||
        pos != text.size() || offH > 14 || offM > 59)
        return std::nullopt;
    // The text holds wall time, so its offset is subtracted to reach UTC: 09:00 at "+09:00" is
    // 00:00 UTC. ToLocal then applies the device's own offset, which may differ from the one in
    // the text.
    const std::int64_t offsetTicks = sign * (std::int64_t(offH) * 3600 + offM * 60) * kTicksPerSecond;
    const DateTime local = DateTime(value->m_Ticks - offsetTicks, Kind::Utc).ToLocal();
    // A moment that falls outside the calendar once moved to the device's zone is not a date-time.
    if (local.m_Ticks < 0 || local.m_Ticks > MaxTicks) return std::nullopt;
    return local;
}

}  // namespace engine
