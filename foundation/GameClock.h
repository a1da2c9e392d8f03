/// The game clock and day keys. The game clock is the network time that the game manager
/// stores, read through the clock source it installs (SetNetworkClock); it is never the device
/// clock. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/DateTime.h"

namespace vosk {

struct GameClock {
    /// The clock the game reads: the game manager's network time (local wall time).
    using NetworkClock = std::function<DateTime()>;
    static void SetNetworkClock(NetworkClock clock);

    /// Whole seconds since 1970 of the game clock's local wall time.
    static int64_t CurrentTime();
    /// Whole seconds since 1970 of the network time in universal time plus 9 hours.
    static int64_t CurrentStandardTime();
    static DateTime CurrentStandardDateTime();
    /// Seconds since 1970 of the same calendar (no zone conversion).
    static int64_t GetTimeTick(const DateTime& time);
    /// ticks / 10,000,000: seconds since year 1.
    static int64_t GetTimeTick(int64_t ticks);
    /// 1970-01-01 00:00:00 plus `seconds`, no zone attached.
    static DateTime GetDateTime(int64_t seconds);
    /// 1 January of the key's year plus (day - 1) days; a key without "_" gives the device's
    /// date today; a key whose parts are not numbers is treated the same way.
    static DateTime GetDateTime(const std::string& dayKey);
    /// Day key of the game clock's local date, as "2026_1".
    static std::string GetToday();
    static std::string GetDayString(const DateTime& time);
};

}  // namespace vosk
