/*
 * Checks how DateTime writes and reads text, validates dates, does arithmetic and converts between
 * local time and UTC, and how DeviceClock can be pinned and shifted. Local results depend on the
 * time zone of the process, so the fixture sets Seoul before a test and some tests switch it. In
 * text a local value carries its offset, a UTC value a Z and an unspecified one neither. Zone and
 * clock are shared by the whole process, which is why both are put back after a test.
 */
#include "engine/time/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/time/DeviceClock.h"

namespace {

using engine::DateTime;
using engine::DeviceClock;
using engine::TimeSpan;
using Kind = DateTime::Kind;

// Fixed zones: Asia/Seoul (+09:00, no daylight saving) unless a case says otherwise.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override { UseZone("Asia/Seoul"); }
    // A pin or offset left on the clock would leak into the next test, as it is static state.
    void TearDown() override {
        DeviceClock::Reset();
        UseZone("Asia/Seoul");
    }
    // The C library may hold on to the zone it read earlier, so tzset has to follow the change of
    // TZ for local conversions to see it.
    static void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // For valid dates only, since the result is dereferenced unchecked. The fraction counts units
    // of 100 ns, so 5'000'000 is half a second.
    static DateTime Make(int y, int mo, int d, int h, int mi, int s, int64_t fraction, Kind kind) {
        return *DateTime::FromParts(y, mo, d, h, mi, s, fraction, kind);
    }
};

TEST_F(DateTimeTest, TextForm) {
    struct Case {
        DateTime value;
        const char* text;
    };
    // The fraction is written without trailing zeros and left out when zero: 1'234'560 gives
    // .123456, while a single unit needs all seven digits.
    const Case cases[] = {
        {DateTime::MinValue(), "0001-01-01T00:00:00"},
        {Make(2024, 3, 5, 10, 20, 30, 0, Kind::Local), "2024-03-05T10:20:30+09:00"},
        {Make(2024, 3, 5, 10, 20, 30, 1'234'560, Kind::Local), "2024-03-05T10:20:30.123456+09:00"},
        {Make(2024, 3, 5, 10, 20, 30, 1, Kind::Local), "2024-03-05T10:20:30.0000001+09:00"},
        {Make(2024, 3, 5, 10, 20, 30, 5'000'000, Kind::Utc), "2024-03-05T10:20:30.5Z"},
        {Make(1999, 12, 31, 23, 59, 59, 9'999'999, Kind::Unspecified), "1999-12-31T23:59:59.9999999"},
        {Make(2024, 2, 29, 0, 0, 0, 0, Kind::Unspecified), "2024-02-29T00:00:00"},
        {Make(9999, 12, 31, 23, 59, 59, 0, Kind::Unspecified), "9999-12-31T23:59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.text);
}

TEST_F(DateTimeTest, OffsetsFollowTheDeviceZone) {
    UseZone("America/New_York");
    // The offset belongs to the date in the value, not to the day the test runs: January gives
    // -05:00 and July, under daylight saving, -04:00.
    EXPECT_EQ(Make(2024, 1, 15, 8, 0, 0, 0, Kind::Local).ToString(), "2024-01-15T08:00:00-05:00");
    EXPECT_EQ(Make(2024, 7, 15, 8, 0, 0, 0, Kind::Local).ToString(), "2024-07-15T08:00:00-04:00");
    // An offset that is not a whole number of hours checks the minutes part.
    UseZone("Asia/Kolkata");
    EXPECT_EQ(Make(2024, 7, 15, 8, 0, 0, 0, Kind::Local).ToString(), "2024-07-15T08:00:00+05:30");
}

TEST_F(DateTimeTest, ParsingGivesTheDeviceLocalTimeOfTheMoment) {
    struct Case {
        const char* text;
        DateTime value;
    };
    // Several texts name one moment: 20:20:30-05:00 on 4 March is 01:20:30 UTC on the 5th, hence
    // 10:20:30 in Seoul. Digits past the seventh are cut, not rounded, so .123456789 gives
    // 1'234'567. The last case crosses into a new year: 23:30-01:00 is 00:30 UTC, 09:30 in Seoul.
    const Case cases[] = {
        {"2024-03-05T10:20:30+09:00", Make(2024, 3, 5, 10, 20, 30, 0, Kind::Local)},
        {"2024-03-05T01:20:30+00:00", Make(2024, 3, 5, 10, 20, 30, 0, Kind::Local)},
        {"2024-03-05T01:20:30Z", Make(2024, 3, 5, 10, 20, 30, 0, Kind::Local)},
        {"2024-03-04T20:20:30-05:00", Make(2024, 3, 5, 10, 20, 30, 0, Kind::Local)},
        {"2024-03-05T10:20:30.5+09:00", Make(2024, 3, 5, 10, 20, 30, 5'000'000, Kind::Local)},
        {"2024-03-05T10:20:30.123456789+09:00", Make(2024, 3, 5, 10, 20, 30, 1'234'567, Kind::Local)},
        {"2024-03-05T10:20:30", Make(2024, 3, 5, 10, 20, 30, 0, Kind::Unspecified)},
        {"0001-01-01T00:00:00", DateTime::MinValue()},
        {"2023-12-31T23:30:00-01:00", Make(2024, 1, 1, 9, 30, 0, 0, Kind::Local)},
    };
    for (const auto& c : cases) {
        auto parsed = DateTime::Parse(c.text);
        // Stops the test on a failed parse, because the next line dereferences the result.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.value) << c.text << " read as " << parsed->ToString();
    }
}

TEST_F(DateTimeTest, RejectsWhatIsNotADateTime) {
    // Most of these miss the format or the calendar by a little. The last one is well formed, but
    // its moment lies nine hours before the earliest value, whereas the same text without an
    // offset is accepted.
    for (const char* text : {"", "yesterday", "2024-03-05", "2024-3-5T10:20:30", "2024-03-05 10:20:30", "2024-13-01T00:00:00",
                             "2023-02-29T00:00:00", "2024-03-05T24:00:00", "2024-03-05T10:60:00", "2024-03-05T10:20:30.",
                             "2024-03-05T10:20:30+0900", "2024-03-05T10:20:30+09:00x", "2024-03-05T10:20:30Zz",
                             "0000-01-01T00:00:00", "0001-01-01T00:00:00+09:00"})
        EXPECT_FALSE(DateTime::Parse(text)) << text;
}

TEST_F(DateTimeTest, TextRoundTrips) {
    for (const DateTime& v : {Make(2024, 3, 5, 10, 20, 30, 1'234'560, Kind::Local), Make(2000, 1, 1, 0, 0, 0, 0, Kind::Unspecified),
                              Make(2024, 12, 31, 23, 59, 59, 9'999'999, Kind::Local)})
        EXPECT_EQ(*DateTime::Parse(v.ToString()), v);
}

TEST_F(DateTimeTest, DifferencesInHoursAndSeconds) {
    const DateTime a = Make(2024, 3, 5, 10, 0, 0, 0, Kind::Local);
    EXPECT_DOUBLE_EQ((a.AddHours(24) - a).TotalHours(), 24.0);
    EXPECT_DOUBLE_EQ((a.AddSeconds(-90) - a).TotalSeconds(), -90.0);
    EXPECT_DOUBLE_EQ((a.AddHours(1.5) - a).TotalMinutes(), 90.0);
    // The sign follows the order of the operands: an earlier value minus a later one is negative.
    EXPECT_DOUBLE_EQ((a - a.AddSeconds(0.25)).TotalSeconds(), -0.25);
    // A local and a UTC value compare as moments.
    EXPECT_DOUBLE_EQ((a - Make(2024, 3, 5, 1, 0, 0, 0, Kind::Utc)).TotalHours(), 0.0);
    // 25 hours back from 10:00 is 09:00 on the day before.
    EXPECT_EQ(a.AddHours(-25).ToString(), "2024-03-04T09:00:00+09:00");
    // 2024 is a leap year, so stepping back over midnight from 1 March lands on 29 February.
    EXPECT_EQ(Make(2024, 3, 1, 0, 30, 0, 0, Kind::Local).AddHours(-1).ToString(), "2024-02-29T23:30:00+09:00");
}

TEST_F(DateTimeTest, ConversionsAndFields) {
    const DateTime local = Make(2024, 3, 5, 10, 20, 30, 0, Kind::Local);
    EXPECT_EQ(local.ToUtc(), Make(2024, 3, 5, 1, 20, 30, 0, Kind::Utc));
    EXPECT_EQ(local.ToUtc().ToLocal(), local);
    // 01:20:30 UTC on that day: 19787 days of 86400 seconds plus 4830 seconds.
    EXPECT_EQ(local.UnixSeconds(), 1709601630);
    EXPECT_EQ(DateTime::FromUnixSecondsUtc(0).ToString(), "1970-01-01T00:00:00Z");
    EXPECT_EQ(local.Year(), 2024);
    EXPECT_EQ(local.Month(), 3);
    EXPECT_EQ(local.Day(), 5);
    EXPECT_EQ(local.Hour(), 10);
    EXPECT_EQ(local.Minute(), 20);
    EXPECT_EQ(local.Second(), 30);
    // The three dates cover the leap year rule: 2023 is not divisible by 4, 2000 is divisible by
    // 400, and 1900 by 100 but not by 400.
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29, 0, 0, 0));
    EXPECT_TRUE(DateTime::FromParts(2000, 2, 29, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29, 0, 0, 0));
}

TEST_F(DateTimeTest, DeviceClockOffsetAndPin) {
    const DateTime pinned = Make(2024, 3, 5, 10, 0, 0, 0, Kind::Local);
    DeviceClock::Pin(pinned);
    EXPECT_EQ(DeviceClock::Now(), pinned);
    EXPECT_EQ(DeviceClock::Now().kind(), Kind::Local);
    EXPECT_EQ(DeviceClock::UtcNow(), pinned.ToUtc());
    // Offsets apply on top of the pinned moment and add up: 26 - 2 leaves 24.
    DeviceClock::AddHours(26);
    EXPECT_EQ(DeviceClock::Now(), pinned.AddHours(26));
    DeviceClock::AddHours(-2);
    EXPECT_DOUBLE_EQ(DeviceClock::OffsetHours(), 24.0);
    // Setting replaces the sum instead of adding to it, so the clock reads one hour before the
    // pin, not 23 after.
    DeviceClock::SetOffsetHours(-1);
    EXPECT_EQ(DeviceClock::Now(), pinned.AddHours(-1));
    DeviceClock::Reset();
    // The OS clock: now is after the pinned 2024 moment, and moves with the offset.
    EXPECT_GT(DeviceClock::Now(), pinned);
    const DateTime before = DeviceClock::Now();
    // The OS clock runs on between the two reads, so the difference is a little over 48 hours; the
    // upper bound leaves an hour for that.
    DeviceClock::AddHours(48);
    EXPECT_GE((DeviceClock::Now() - before).TotalHours(), 48.0);
    EXPECT_LT((DeviceClock::Now() - before).TotalHours(), 49.0);
}

}  // namespace
