/// A calendar date and time of day in ticks of 100 ns from 0001-01-01 00:00:00, with the zone it
/// is meant in (none, universal or the device's local zone). A plain value; the local zone comes
/// from the C library (localtime_r), or from an offset function that tests install.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace vosk {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86400;
    /// Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621355968000000000;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t t, DateTimeKind k = DateTimeKind::Unspecified)
        : ticks(t), kind(k) {}
    /// From calendar fields (month 1-12, day 1-31); out-of-range fields are not checked.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    /// Whole seconds since 1970 on the same calendar, no zone conversion.
    static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Unspecified);

    /// The device clock as local wall time, and as universal time.
    static DateTime Now();
    static DateTime UtcNow();

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    /// 1 to 366.
    int DayOfYear() const;
    /// 0 Sunday to 6 Saturday.
    int DayOfWeek() const;
    /// Midnight of the same day, same kind.
    DateTime Date() const;

    DateTime AddSeconds(int64_t s) const { return DateTime(ticks + s * TicksPerSecond, kind); }
    DateTime AddDays(int64_t d) const { return DateTime(ticks + d * TicksPerDay, kind); }
    /// Seconds since 1970 on this calendar (truncated toward zero).
    int64_t UnixSeconds() const { return (ticks - UnixEpochTicks) / TicksPerSecond; }

    /// Universal time: a local (or unspecified) value loses the local offset; UTC stays.
    DateTime ToUniversalTime() const;
    /// Local time: a universal (or unspecified) value gains the local offset; local stays.
    DateTime ToLocalTime() const;

    /// "yyyy-MM-dd HH:mm:ss", for log lines.
    std::string ToString() const;

    bool operator==(const DateTime& o) const { return ticks == o.ticks; }
    auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
};

namespace TimeZone {
/// Seconds the device's zone is ahead of universal time at the universal instant `utcSeconds`.
int64_t OffsetAtUtc(int64_t utcSeconds);
/// Tests: replace the C library's zone by `offset` (seconds ahead of UTC for a UTC instant);
/// an empty function restores it.
void SetOffsetForTests(std::function<int64_t(int64_t utcSeconds)> offset);
}  // namespace TimeZone

}  // namespace vosk
