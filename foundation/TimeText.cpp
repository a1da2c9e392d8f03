/*
 * Splits durations into days, hours, minutes and seconds by division and remainder, and pads the
 * clock parts to two digits. The whole-second forms first raise negative input to 0; day, hour and
 * minute wordings come from the text table.
 */
#include "foundation/TimeText.h"

#include <cmath>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"

namespace vosk {
namespace {

std::string D2(int64_t v) {
    return TextFormat::Format("{0:D2}", v);
}

// An overdue countdown reads 00:00, never "-01:-05".
int64_t NotNegative(int64_t t) {
    return t < 0 ? 0 : t;
}

// The table's text is itself a format text, in which the count fills "{0}".
std::string UnitText(const char* key, int64_t count) {
    return TextFormat::Format(TextManager::Get(key), count);
}

}  // namespace

std::string TimeText::GetTimeString(int64_t t) {
    t = NotNegative(t);
    return D2(t / 60) + ":" + D2(t % 60);
}

std::string TimeText::GetTimeString(float t) {
    // NaN and infinity also become 0, because casting them to an integer is undefined.
    if (!std::isfinite(t) || t < 0) t = 0;
    auto minutes = static_cast<int64_t>(std::floor(t / 60));
    auto seconds = static_cast<int64_t>(std::ceil(std::fmod(t, 60.f)));
    auto millis = static_cast<int64_t>(std::ceil(std::fmod(t, 1.f) * 1000));
    return D2(minutes) + ":" + D2(seconds) + "." + std::to_string(millis);
}

std::string TimeText::GetTimeHourString(int64_t t) {
    t = NotNegative(t);
    return D2(t / 3600) + ":" + D2(t % 3600 / 60) + ":" + D2(t % 60);
}

std::string TimeText::GetTimeDayString(int64_t t) {
    t = NotNegative(t);
    if (t < 86400) return GetTimeHourString(t);
    int64_t rest = t % 86400;
    // 93784 seconds give a count of 1 and a rest of 7384, shown as 02:03; the last 4 seconds are
    // dropped.
    return UnitText("day", t / 86400) + " " + D2(rest / 3600) + ":" + D2(rest % 3600 / 60);
}

std::string TimeText::GetTimeDaySecString(int64_t t) {
    t = NotNegative(t);
    if (t < 86400) return GetTimeHourString(t);
    return UnitText("day", t / 86400) + " " + GetTimeHourString(t % 86400);
}

// Rounds down: 7199 seconds count as 1 hour, and anything below 60 as 0 minutes.
std::string TimeText::GetTimeAmount(int64_t t) {
    t = NotNegative(t);
    if (t >= 86400) return UnitText("day", t / 86400);
    if (t >= 3600) return UnitText("hour", t / 3600);
    return UnitText("minute", t / 60);
}

}  // namespace vosk
