/*
 * Checks GameClock's day keys, time stamps and standard time against a fixed zone and a network
 * clock set by the test. A day key is the year and the day of the year joined by an underscore,
 * taken from the local date. Standard time is universal time plus nine hours, whatever the
 * device's zone. Both overrides are global, so they are cleared after each test.
 */
#include <gtest/gtest.h>

#include "foundation/DateTime.h"
#include "foundation/GameClock.h"

using namespace vosk;

namespace {

// A device in a fixed zone, and a network clock the test sets.
struct GameClockTest : ::testing::Test {
    // The same offset is returned for every instant, so there is no daylight saving change to
    // allow for.
    void Zone(int64_t offsetSeconds) {
        TimeZone::SetOffsetForTests([offsetSeconds](int64_t) { return offsetSeconds; });
    }
    // The game manager stores the fetched universal time converted to local time.
    void NetworkTimeUtc(DateTime utc) {
        // The conversion happens here and not when the clock is read, so Zone must be called
        // before this method.
        DateTime local = utc.ToLocalTime();
        GameClock::SetNetworkClock([local] { return local; });
    }
    void TearDown() override {
        TimeZone::SetOffsetForTests({});
        GameClock::SetNetworkClock({});
    }
};

TEST_F(GameClockTest, DayKeyFollowsTheLocalDateAndStandardTimeIsUtcPlusNine) {
    struct Case {
        int offsetHours;
        DateTime utc;
        const char* today;
        int standardDay, standardHour, standardMinute;
    };
    // In the first case the local date is 10 March 2025, day 31 + 28 + 10 = 69. In the last, 15:00
    // UTC plus nine hours is midnight on 1 January 2025.
    const Case cases[] = {
        // 23:30 UTC at UTC+1 is already the next local day; standard time 08:30 of that day.
        {1, DateTime::FromCivil(2025, 3, 9, 23, 30, 0, DateTimeKind::Utc), "2025_69", 10, 8, 30},
        // 01:00 UTC at UTC-5 is 20:00 of the previous local day; standard 10:00 next day.
        {-5, DateTime::FromCivil(2025, 3, 10, 1, 0, 0, DateTimeKind::Utc), "2025_68", 10, 10, 0},
        {9, DateTime::FromCivil(2024, 12, 31, 15, 0, 0, DateTimeKind::Utc), "2025_1", 1, 0, 0},
    };
    for (const auto& c : cases) {
        Zone(c.offsetHours * 3600);
        NetworkTimeUtc(c.utc);
        EXPECT_EQ(GameClock::GetToday(), c.today) << c.offsetHours;
        DateTime std = GameClock::CurrentStandardDateTime();
        EXPECT_EQ(std.Day(), c.standardDay);
        EXPECT_EQ(std.Hour(), c.standardHour);
        EXPECT_EQ(std.Minute(), c.standardMinute);
        // Both stamps are the universal seconds shifted by an offset: 32400 for standard time, and
        // the device's own offset for local time.
        EXPECT_EQ(GameClock::CurrentStandardTime(), c.utc.UnixSeconds() + 9 * 3600);
        EXPECT_EQ(GameClock::CurrentTime(), c.utc.UnixSeconds() + c.offsetHours * 3600);
    }
}

TEST_F(GameClockTest, DayKeysAndDates) {
    // 2024 is a leap year, so its last day is number 366.
    EXPECT_EQ(GameClock::GetDayString(DateTime::FromCivil(2024, 12, 31)), "2024_366");
    EXPECT_EQ(GameClock::GetDayString(DateTime::FromCivil(2025, 1, 1)), "2025_1");
    EXPECT_EQ(GameClock::GetDayString(DateTime::FromCivil(2026, 1, 1, 23, 59, 59)), "2026_1");
    // Day 60 of a leap year is 31 + 29, which is 29 February.
    DateTime leap = GameClock::GetDateTime(std::string("2024_60"));
    EXPECT_EQ(leap, DateTime::FromCivil(2024, 2, 29));
    // Parts after the day number are ignored. Day 60 of a common year is 31 + 28 + 1, which is 1
    // March.
    EXPECT_EQ(GameClock::GetDateTime(std::string("2025_60_7")), DateTime::FromCivil(2025, 3, 1));
    // Keys that are not day keys give the device's date today.
    DateTime today = DateTime::Now().Date();
    for (const char* bad : {"", "2024", "x_y", "2024_"}) {
        DateTime d = GameClock::GetDateTime(std::string(bad));
        EXPECT_TRUE(d == today || d == DateTime::Now().Date()) << bad;  // midnight may pass
    }
}

TEST_F(GameClockTest, StampsAndDateTimesRoundTrip) {
    // The values cover both sides of the epoch, the last second of its first day, the starts of
    // 2025 and 2100, and the first second of year 1.
    for (int64_t s : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{86399}, int64_t{1735689600},
                      int64_t{4102444800}, int64_t{-62135596800}}) {
        EXPECT_EQ(GameClock::GetTimeTick(GameClock::GetDateTime(s)), s);
    }
    EXPECT_EQ(GameClock::GetDateTime(int64_t{0}).ticks, DateTime::UnixEpochTicks);
    // Given a raw tick count, GetTimeTick returns seconds since year 1 without subtracting the
    // epoch.
    EXPECT_EQ(GameClock::GetTimeTick(DateTime::UnixEpochTicks), 62135596800);
    // The first number is midnight on 29 February 2000, and 3661 adds one hour, one minute and one
    // second.
    DateTime d = GameClock::GetDateTime(int64_t{951782400 + 3661});  // 2000-02-29 01:01:01
    EXPECT_EQ(d.Year(), 2000);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 1);
    EXPECT_EQ(d.Minute(), 1);
    EXPECT_EQ(d.Second(), 1);
    EXPECT_EQ(d.DayOfWeek(), 2);  // Tuesday
}

TEST_F(GameClockTest, WithoutANetworkTimeTheClockReadsTheEmptyDate) {
    // This relies on TearDown having removed any clock set earlier. The empty date is 1 January of
    // year 1, and no zone offset is added to it.
    EXPECT_EQ(GameClock::CurrentTime(), -62135596800);
    EXPECT_EQ(GameClock::GetToday(), "1_1");
}

}  // namespace
