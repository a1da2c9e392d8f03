// Util: time texts, text animations, the debug log helper and number helpers.
#include <cmath>
#include <random>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/Util.h"
#include "platform/ui/Text.h"

namespace vosk {
namespace {

std::string D2(int64_t v) {
    return TextFormat::Format("{0:D2}", v);
}

// An overdue countdown reads 00:00, never "-01:-05".
int64_t NotNegative(int64_t t) {
    return t < 0 ? 0 : t;
}

std::string UnitText(const char* key, int64_t count) {
    return TextFormat::Format(TextManager::Get(key), count);
}

}  // namespace

// Minutes are not folded into hours: 3665 reads 61:05.
std::string Util::GetTimeString(int64_t t) {
    t = NotNegative(t);
    return D2(t / 60) + ":" + D2(t % 60);
}

std::string Util::GetTimeString(float t) {
    // Casting NaN or infinity to an integer is undefined, so those count as zero, like negative
    // times.
    if (!std::isfinite(t) || t < 0) t = 0;
    auto minutes = static_cast<int64_t>(std::floor(t / 60));
    auto seconds = static_cast<int64_t>(std::ceil(std::fmod(t, 60.f)));
    auto millis = static_cast<int64_t>(std::ceil(std::fmod(t, 1.f) * 1000));
    return D2(minutes) + ":" + D2(seconds) + "." + std::to_string(millis);
}

// Hours run on past a day: 90061 reads 25:01:01.
std::string Util::GetTimeHourString(int64_t t) {
    t = NotNegative(t);
    return D2(t / 3600) + ":" + D2(t % 3600 / 60) + ":" + D2(t % 60);
}

// From one day on the seconds are dropped: 90061 gives the text for 1 day, then 01:01.
std::string Util::GetTimeDayString(int64_t t) {
    t = NotNegative(t);
    if (t < 86400) return GetTimeHourString(t);
    int64_t rest = t % 86400;
    return UnitText("day", t / 86400) + " " + D2(rest / 3600) + ":" + D2(rest % 3600 / 60);
}

// Splits off the days as GetTimeDayString does but keeps the seconds, so the rest of 90061 reads
// 01:01:01.
std::string Util::GetTimeDaySecString(int64_t t) {
    t = NotNegative(t);
    if (t < 86400) return GetTimeHourString(t);
    return UnitText("day", t / 86400) + " " + GetTimeHourString(t % 86400);
}

// Shows just the largest unit, rounded down: 7199 is 1 hour, and 59 is 0 minutes.
std::string Util::GetTimeAmount(int64_t t) {
    t = NotNegative(t);
    if (t >= 86400) return UnitText("day", t / 86400);
    if (t >= 3600) return UnitText("hour", t / 3600);
    return UnitText("minute", t / 60);
}

// The text is taken by value so that the coroutine owns it across its waits; a reference could
// outlive the caller's string.
engine::Routine Util::TextLineAni(engine::Ref<engine::Text> label, float delay,
                                  std::string target) {
    if (!label) co_return;
    label->SetText("");
    size_t start = 0;
    for (;;) {
        // A trailing newline yields one more, empty line: start then equals the length, which
        // substr accepts. An empty target likewise shows one blank line and waits once.
        size_t end = target.find('\n', start);
        std::string line =
            target.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!label) co_return;  // the label went away with its screen
        label->SetText(label->text() + line + "\n");
        co_await engine::WaitForSeconds(delay);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    co_await engine::NextFrame();
}

engine::Routine Util::TextNumberAni(engine::Ref<engine::Text> label, float duration, float delay,
                                    int target) {
    // A step of no time would never end.
    if (!(duration > 0) || !(delay > 0)) {
        co_await engine::NextFrame();
        co_return;
    }
    // The amount added per tick: target 100 over 2 seconds with a delay of 0.5 gives 25. Target 3
    // gives 0.75, floored to 0, which selects the random digits below.
    const auto step = static_cast<int64_t>(std::floor(double(delay) / duration * target));
    // Shared by the running number animations but separate from the game's random source, so
    // SetRandomSeed does not affect it and these digits use up none of its draws.
    static std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 9);
    float time = 0;
    int64_t current = 0;
    while (time < duration) {
        co_await engine::WaitForSeconds(delay);
        if (!label) co_return;
        if (step > 0) {
            current += step;
            label->SetText(TextFormat::Format("{0:n0}", current));
        } else {
            label->SetText(TextFormat::Format("{0:n0}", digit(rng)));
        }
        // Adds the requested delay, not the time measured, so the number of ticks does not depend
        // on the frame rate.
        time += delay;
    }
    co_await engine::NextFrame();
}

void Util::DebugLog(std::string_view name, const std::vector<std::string>& values) {
    std::string text(name);
    for (const std::string& v : values) text += "\n" + v;
    Log(text);
}

int Util::NumLength(int64_t n) {
    // Negating as unsigned also works for the lowest int64_t, whose positive value does not fit
    // the signed type. The sign is not counted: -120 has 3 digits, and 0 has 1.
    uint64_t m = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    int digits = 1;
    while (m >= 10) m /= 10, ++digits;
    return digits;
}

// Only the low 32 bits are used: 0x11223344 becomes 0x44332211.
uint32_t Util::SwapEndianness(uint64_t x) {
    auto v = static_cast<uint32_t>(x);
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

}  // namespace vosk
