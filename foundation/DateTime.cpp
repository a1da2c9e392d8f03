/*
 * Implements calendar arithmetic on a single tick count. FromCivil turns fields into days and then
 * ticks, while the getters divide the ticks back into days and pass them to CivilFromDays. The
 * divisions in the getters round down through FloorDiv, so values before year 1 still split into a
 * valid day and time of day. Zone conversion only adds or subtracts the offset from
 * TimeZone::OffsetAtUtc, whose test override is shared state behind a mutex.
 */
#include "foundation/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace vosk {
namespace {

// Days from 0001-01-01 for a proleptic Gregorian date (Howard Hinnant's civil algorithms,
// shifted from the Unix epoch).
constexpr int64_t kEpochDays = 719162;  // days from 0001-01-01 to 1970-01-01

// Counts years from March, so the leap day falls at the end of a year and month lengths follow one
// formula. 1970-01-01 becomes year 1969 with day-of-year 306, and the result is 719162, equal to
// kEpochDays.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + kEpochDays;
}

struct Civil {
    int64_t y;
    unsigned m, d;
};

// Inverse of DaysFromCivil: finds the 400-year era of 146097 days, then the year, day and month
// counted from March. Day 0 gives z = 306, mp = 10, d = 1 and m = 1; since the month is at most 2,
// the year moves from 0 to 1, giving 0001-01-01.
Civil CivilFromDays(int64_t days) {
    int64_t z = days - kEpochDays + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    return {y + (m <= 2), m, d};
}

// C++ division truncates toward zero; this rounds down, so FloorDiv(-1, 86400) is -1, the day
// before, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::mutex zoneLock;
std::function<int64_t(int64_t)> zoneOverride;

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    // The day is simply added to the count, so 32 January comes out as 1 February.
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return DateTime(secs * TicksPerSecond, kind);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
    return DateTime(seconds * TicksPerSecond + UnixEpochTicks, kind);
}

DateTime DateTime::UtcNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // One tick is 100 ns, hence the division of nanoseconds by 100.
    int64_t t = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime(t + UnixEpochTicks, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

int DateTime::Year() const {
    return static_cast<int>(CivilFromDays(FloorDiv(ticks, TicksPerDay)).y);
}
int DateTime::Month() const {
    return static_cast<int>(CivilFromDays(FloorDiv(ticks, TicksPerDay)).m);
}
int DateTime::Day() const {
    return static_cast<int>(CivilFromDays(FloorDiv(ticks, TicksPerDay)).d);
}
int DateTime::Hour() const {
    return static_cast<int>(
        FloorDiv(ticks - FloorDiv(ticks, TicksPerDay) * TicksPerDay, TicksPerSecond * 3600));
}
int DateTime::Minute() const {
    // Whole minutes less the minutes in whole hours: at 01:02:03 that is 62 - 60 = 2. Second()
    // works the same way.
    return static_cast<int>(FloorDiv(ticks, TicksPerSecond * 60) -
                            FloorDiv(ticks, TicksPerSecond * 3600) * 60);
}
int DateTime::Second() const {
    return static_cast<int>(FloorDiv(ticks, TicksPerSecond) -
                            FloorDiv(ticks, TicksPerSecond * 60) * 60);
}
int DateTime::DayOfYear() const {
    int64_t days = FloorDiv(ticks, TicksPerDay);
    Civil c = CivilFromDays(days);
    // 1 January counts as 1, so 31 December is 365 or 366.
    return static_cast<int>(days - DaysFromCivil(c.y, 1, 1)) + 1;
}
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    int64_t days = FloorDiv(ticks, TicksPerDay);
    // Day 0 gives 1, Monday. The second modulo keeps the result in 0 to 6 for negative day counts.
    return static_cast<int>(((days + 1) % 7 + 7) % 7);
}
DateTime DateTime::Date() const {
    return DateTime(FloorDiv(ticks, TicksPerDay) * TicksPerDay, kind);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // The offset of a wall time is the offset at the instant it names; ask twice so that a
    // wall time next to a daylight-saving change lands on the right side.
    int64_t wall = UnixSeconds();
    int64_t off = TimeZone::OffsetAtUtc(wall - TimeZone::OffsetAtUtc(wall));
    return DateTime(ticks - off * TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    // Rounds down so that a fraction of a second before 1970 belongs to the earlier second. Only
    // the lookup uses whole seconds; the result keeps its fraction.
    int64_t off = TimeZone::OffsetAtUtc(FloorDiv(ticks - UnixEpochTicks, TicksPerSecond));
    return DateTime(ticks + off * TicksPerSecond, DateTimeKind::Local);
}

std::string DateTime::ToString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                  Minute(), Second());
    return buf;
}

namespace TimeZone {

int64_t OffsetAtUtc(int64_t utcSeconds) {
    {
        std::lock_guard<std::mutex> lock(zoneLock);
        // The override runs while the lock is held, so it must not call OffsetAtUtc or
        // SetOffsetForTests itself.
        if (zoneOverride) return zoneOverride(utcSeconds);
    }
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    // tm_gmtoff is what the C library knows of the zone at that instant; timegm of the local
    // fields gives the same where tm_gmtoff is missing.
    return static_cast<int64_t>(timegm(&local)) - utcSeconds;
}

void SetOffsetForTests(std::function<int64_t(int64_t)> offset) {
    std::lock_guard<std::mutex> lock(zoneLock);
    zoneOverride = std::move(offset);
}

}  // namespace TimeZone
}  // namespace vosk
