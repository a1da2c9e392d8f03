/// Texts of durations for timers and counters. Remaining times are whole seconds; an overdue
/// (negative) time reads as zero. Main thread only (the unit texts come from the text table).
#pragma once
#include <cstdint>
#include <string>

namespace vosk {

struct TimeText {
    /// "mm:ss", minutes not capped: 3600 -> "60:00".
    static std::string GetTimeString(int seconds) { return GetTimeString(int64_t{seconds}); }
    static std::string GetTimeString(int64_t seconds);
    /// "mm:ss.mmm" of a fractional time (seconds rounded up); no caller in the game.
    static std::string GetTimeString(float seconds);
    /// "hh:mm:ss", hours not capped: 90061 -> "25:01:01".
    static std::string GetTimeHourString(int64_t seconds);
    /// Below a day as GetTimeHourString; else the "day" text, a blank and "hh:mm".
    static std::string GetTimeDayString(int64_t seconds);
    /// Below a day as GetTimeHourString; else the "day" text, a blank and "hh:mm:ss".
    static std::string GetTimeDaySecString(int64_t seconds);
    /// The duration in its largest whole unit: the "day", "hour" or "minute" text.
    static std::string GetTimeAmount(int64_t seconds);
};

}  // namespace vosk
