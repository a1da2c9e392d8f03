#include <gtest/gtest.h>

#include "foundation/DateTime.h"
#include "foundation/Util.h"

using namespace vosk;

namespace {

// A device in a fixed zone, and a network clock the test sets.
struct ClockTest : ::testing::Test {
    void Zone(int64_t offsetSeconds) {
        TimeZone::SetOffsetForTests([offsetSeconds](int64_t) { return offsetSeconds; });
    }
    // The game manager stores the fetched universal time converted to local time.
    void NetworkTimeUtc(DateTime utc) {
        DateTime local = utc.ToLocalTime();
        Util::SetNetworkClock([local] { return local; });
    }
    void TearDown() override {
        TimeZone::SetOffsetForTests({});
        Util::SetNetworkClock({});
    }
};

TEST_F(ClockTest, DayKeyFollowsTheLocalDateAndStandardTimeIsUtcPlusNine) {
    struct Case {
        int offsetHours;
        DateTime utc;
        const char* today;
        int standardDay, standardHour, standardMinute;
    };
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
        EXPECT_EQ(Util::GetToday(), c.today) << c.offsetHours;
        DateTime std = Util::CurrentStandardDateTime();
        EXPECT_EQ(std.Day(), c.standardDay);
        EXPECT_EQ(std.Hour(), c.standardHour);
        EXPECT_EQ(std.Minute(), c.standardMinute);
        EXPECT_EQ(Util::CurrentStandardTime(), c.utc.UnixSeconds() + 9 * 3600);
        EXPECT_EQ(Util::CurrentTime(), c.utc.UnixSeconds() + c.offsetHours * 3600);
    }
}

TEST_F(ClockTest, DayKeysAndDates) {
    EXPECT_EQ(Util::GetDayString(DateTime::FromCivil(2024, 12, 31)), "2024_366");
    EXPECT_EQ(Util::GetDayString(DateTime::FromCivil(2025, 1, 1)), "2025_1");
    EXPECT_EQ(Util::GetDayString(DateTime::FromCivil(2026, 1, 1, 23, 59, 59)), "2026_1");
    DateTime leap = Util::GetDateTime(std::string("2024_60"));
    EXPECT_EQ(leap, DateTime::FromCivil(2024, 2, 29));
    EXPECT_EQ(Util::GetDateTime(std::string("2025_60_7")), DateTime::FromCivil(2025, 3, 1));
    // Keys that are not day keys give the device's date today.
    DateTime today = DateTime::Now().Date();
    for (const char* bad : {"", "2024", "x_y", "2024_"}) {
        DateTime d = Util::GetDateTime(std::string(bad));
        EXPECT_TRUE(d == today || d == DateTime::Now().Date()) << bad;  // midnight may pass
    }
}

TEST_F(ClockTest, StampsAndDateTimesRoundTrip) {
    for (int64_t s : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{86399}, int64_t{1735689600},
                      int64_t{4102444800}, int64_t{-62135596800}}) {
        EXPECT_EQ(Util::GetTimeTick(Util::GetDateTime(s)), s);
    }
    EXPECT_EQ(Util::GetDateTime(int64_t{0}).ticks, DateTime::UnixEpochTicks);
    EXPECT_EQ(Util::GetTimeTick(DateTime::UnixEpochTicks), 62135596800);
    DateTime d = Util::GetDateTime(int64_t{951782400 + 3661});  // 2000-02-29 01:01:01
    EXPECT_EQ(d.Year(), 2000);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 1);
    EXPECT_EQ(d.Minute(), 1);
    EXPECT_EQ(d.Second(), 1);
    EXPECT_EQ(d.DayOfWeek(), 2);  // Tuesday
}

TEST_F(ClockTest, WithoutANetworkTimeTheClockReadsTheEmptyDate) {
    EXPECT_EQ(Util::CurrentTime(), -62135596800);
    EXPECT_EQ(Util::GetToday(), "1_1");
}

TEST(HttpDateTest, ParsesOnlyTheExactForm) {
    auto ok = Util::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, DateTime::FromCivil(1994, 11, 6, 8, 49, 37));
    EXPECT_EQ(ok->kind, DateTimeKind::Utc);
    const char* bad[] = {
        "",
        "Sun, 6 Nov 1994 08:49:37 GMT",   // day without two digits
        "Mon, 06 Nov 1994 08:49:37 GMT",  // weekday does not match
        "Sun, 06 nov 1994 08:49:37 GMT",  // month case
        "Sun, 06 Nov 1994 08:49:37 UTC",
        "Sun, 06 Nov 1994 24:00:00 GMT",
        "Thu, 31 Feb 2022 10:00:00 GMT",   // no such day
        "Sunday, 06-Nov-94 08:49:37 GMT",  // the old form
        "Sun, 06 Nov 1994 08:49:37 GMT ",
    };
    for (const char* b : bad) EXPECT_FALSE(Util::ParseHttpDate(b)) << b;
}

}  // namespace
