/*
 * Reads the installed network clock and converts between its time, seconds since 1970 and
 * "year_day" keys. NetworkNow is the single point where the clock is called; until one is
 * installed it yields tick 0, so GetToday gives "1_1" and CurrentTime is negative.
 */
#include "foundation/GameClock.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace vosk {
namespace {

GameClock::NetworkClock& Clock() {
    static GameClock::NetworkClock clock;
    return clock;
}

DateTime NetworkNow() {
    return Clock() ? Clock()() : DateTime();
}

}  // namespace

void GameClock::SetNetworkClock(NetworkClock clock) {
    Clock() = std::move(clock);
}

int64_t GameClock::CurrentTime() {
    return GetTimeTick(NetworkNow());
}

DateTime GameClock::CurrentStandardDateTime() {
    DateTime utc = NetworkNow().ToUniversalTime();
    // The kind is dropped because the shifted value is neither universal time nor the device's
    // local time.
    return DateTime(utc.AddSeconds(9 * 3600).ticks, DateTimeKind::Unspecified);
}

int64_t GameClock::CurrentStandardTime() {
    return GetTimeTick(CurrentStandardDateTime());
}

int64_t GameClock::GetTimeTick(const DateTime& time) {
    return (time.ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
}

// Unlike the DateTime overload this does not subtract the 1970 epoch, so the two results differ by
// 62135596800 seconds for the same ticks.
int64_t GameClock::GetTimeTick(int64_t ticks) {
    return ticks / DateTime::TicksPerSecond;
}

DateTime GameClock::GetDateTime(int64_t seconds) {
    return DateTime(seconds * DateTime::TicksPerSecond + DateTime::UnixEpochTicks);
}

DateTime GameClock::GetDateTime(const std::string& dayKey) {
    auto sep = dayKey.find('_');
    if (sep != std::string::npos) {
        std::string_view yearText(dayKey.data(), sep);
        std::string_view rest(dayKey.data() + sep + 1, dayKey.size() - sep - 1);
        std::string_view dayText = rest.substr(0, rest.find('_'));  // further parts are ignored
        int year = 0, day = 0;
        auto y = std::from_chars(yearText.data(), yearText.data() + yearText.size(), year);
        auto d = std::from_chars(dayText.data(), dayText.data() + dayText.size(), day);
        // Both numbers must use up their whole part, so "2026_3x" falls through to the device's
        // date. "2026_32" gives 1 January plus 31 days, 1 February 2026.
        bool ok = y.ec == std::errc() && y.ptr == yearText.data() + yearText.size() &&
                  d.ec == std::errc() && d.ptr == dayText.data() + dayText.size() && year >= 1 &&
                  year <= 9999 && !dayText.empty();
        if (ok) return DateTime::FromCivil(year, 1, 1).AddDays(day - 1);
    }
    // No key, or one that is not a day key: the device's date today.
    DateTime now = DateTime::Now();
    return DateTime(now.Date().ticks, DateTimeKind::Local);
}

std::string GameClock::GetToday() {
    return GetDayString(NetworkNow());
}

// The day is not padded, so keys do not sort by date as text: "2026_10" comes before "2026_9".
std::string GameClock::GetDayString(const DateTime& time) {
    return std::to_string(time.Year()) + "_" + std::to_string(time.DayOfYear());
}

}  // namespace vosk
