/// Static helpers of the game. Sections: game clock and day keys / network time / save cipher /
/// debug log / time texts / targeting geometry, random points and the shuffle. Main thread only,
/// except where a function says otherwise.
///
/// The game clock is the network time that the game manager stores, read through the clock
/// source it installs (SetNetworkClock); it is never the device clock.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/DateTime.h"
#include "foundation/FaceDirection.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Text;
}

namespace vosk {

struct Util {
    // --- Game clock and day keys --------------------------------------------------------------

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

    // --- Network time -------------------------------------------------------------------------

    struct HttpReply {
        bool networkError = false;  // no connection, time-out, bad address
        long status = 0;            // HTTP status when a reply came
        std::string error;          // what went wrong, for the debug log
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        /// First header of that name, compared without case; empty when absent.
        std::string Header(std::string_view name) const;
    };
    /// Starts a GET of `url` with a time-out in seconds and calls `done` once, from any thread.
    using HttpGet = std::function<void(const std::string& url, long timeoutSeconds,
                                       std::function<void(HttpReply)> done)>;
    /// Replaces the libcurl worker-thread request (tests); empty restores it.
    static void SetHttpGet(HttpGet get);

    /// The time server: $VOSK_TIME_SERVER, else "timeServer" of Settings/Game, else the default.
    static std::string TimeServerUrl();
    static void SetTimeServerUrl(std::string url);  // tests; empty restores the setting

    /// What the fetch needs of the game: the game manager's store of a fetched time, the message
    /// box with a callback, the text table and a way to start the fetch again on the manager.
    struct NetworkTimeHooks {
        std::function<void(DateTime localTime)> setNetworkTime;
        std::function<void(const std::string& text, std::function<void(bool yes)> answer)> message;
        std::function<std::string(const std::string& key)> text;
        std::function<void()> restart;
    };
    static void SetNetworkTimeHooks(NetworkTimeHooks hooks);
    static NetworkTimeHooks& GetNetworkTimeHooks();

    /// One fetch of the network time; start it on the game manager. A failure (no reply, an
    /// error status or no valid "date" header) opens the "connection_failed" box, whose every
    /// answer starts a new fetch.
    static engine::Routine GetNetworkTime();
    /// The "date" header form "ddd, dd MMM yyyy HH:mm:ss 'GMT'" as universal time; nothing when
    /// the text does not match exactly.
    static std::optional<DateTime> ParseHttpDate(std::string_view text);

    // --- Save cipher --------------------------------------------------------------------------

    /// UTF-8 text -> PKCS #7 -> Triple DES ECB -> Base64.
    static std::string Encrypt(std::string_view text);
    /// Encrypt with the key in force now, callable on any thread (reading the key setting is
    /// main-thread work, enciphering is not). Take it on the main thread.
    static std::function<std::string(std::string_view)> EncryptorForThread();
    /// The reverse; empty text when `text` does not decipher (the failure is logged).
    static std::string Decrypt(std::string_view text);
    /// The reverse, telling a failure apart from an empty text.
    static std::optional<std::string> TryDecrypt(std::string_view text);
    /// Cipher bytes without Base64 (cloud saves hold these).
    static std::string EncryptBytes(std::string_view plain);
    static std::optional<std::string> DecryptBytes(std::string_view cipher);
    static std::string Base64Encode(std::string_view bytes);
    /// Strict: standard alphabet, "=" padding, no line breaks; nothing for anything else.
    static std::optional<std::string> Base64Decode(std::string_view text);
    /// The key setting: $VOSK_ENCRYPTION_KEY, else "encryptionKey" of Settings/Game, else the
    /// built-in default. A value that is not 24 single-byte characters is refused (logged).
    static void SetEncryptionKey(std::string key);  // tests; empty restores the setting

    // --- Debug log ----------------------------------------------------------------------------

    /// Developer lines for the on-screen log; the game manager installs the sink and drops the
    /// lines while its log flag is off. Without a sink they are dropped.
    using LogSink = std::function<void(std::string_view text, bool error)>;
    static void SetLogSink(LogSink sink);
    static void Log(std::string_view text);
    static void LogError(std::string_view text);

    // --- Time texts, text animations and number helpers (foundation/UtilText.cpp) ----------
    // Remaining times are whole seconds; an overdue (negative) time reads as zero.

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
    /// Shows `target` line by line, one line every `delay` seconds of game time.
    static engine::Routine TextLineAni(engine::Ref<engine::Text> label, float delay,
                                       std::string target);
    /// Counts the label up towards `target` over `duration` ("{0:n0}"), one step every
    /// `delay`; too small a target flickers random digits. The caller sets the final text.
    static engine::Routine TextNumberAni(engine::Ref<engine::Text> label, float duration,
                                         float delay, int target);
    /// Log of `name` followed by one line per value.
    static void DebugLog(std::string_view name, const std::vector<std::string>& values);
    /// Decimal digits of n: 1 for 0, 3 for -123.
    static int NumLength(int64_t n);
    /// The low 32 bits of x, byte order reversed; no caller in the game.
    static uint32_t SwapEndianness(uint64_t x);

    // --- Targeting geometry, random points and the shuffle (foundation/UtilTarget.cpp) -----
    // A target map is a map from side to a map from ID to a target pointer (the recognition,
    // weapon and turret lists), each target filed under its own side and ID; the searches walk
    // it in its own order and never change it. A target is anything whose transform() has a
    // position(); sides compare by their numbers. Distances are in three dimensions, angles in
    // degrees.

    /// A target counts only when strictly nearer than this.
    static constexpr float targetSearchRange = 100;

    template <class Targets>
    using TargetOf = typename Targets::mapped_type::mapped_type;

    /// The nearest target under 100 units, or nullptr; ties go to the one met first.
    template <class Targets>
    static TargetOf<Targets> GetClosestTransform(engine::Vector3 point, const Targets& targets) {
        TargetOf<Targets> best = nullptr;
        float limit = targetSearchRange;
        for (const auto& [side, inner] : targets) ClosestIn(point, inner, best, limit);
        return best;
    }

    /// Up to `count` targets under 100 units, nearest first, into `out` (emptied first): the
    /// nearest, then the nearest of the rest, and so on.
    template <class Targets>
    static void GetClosestTransform(int count, engine::Vector3 point, const Targets& targets,
                                    std::vector<TargetOf<Targets>>& out) {
        out.clear();
        // A target taken is skipped from then on, as if removed from a copy of the map.
        for (int n = 0; n < count; ++n) {
            TargetOf<Targets> best = nullptr;
            float limit = targetSearchRange;
            for (const auto& [side, inner] : targets) {
                for (const auto& entry : inner) {
                    if (!entry.second || IsTaken(out, entry.second)) continue;
                    float d = engine::Vector3::Distance(point, PositionOf(entry.second));
                    if (d < limit) {
                        best = entry.second;
                        limit = d;
                    }
                }
            }
            if (!best) return;
            out.push_back(best);
        }
    }
    template <class Targets>
    static std::vector<TargetOf<Targets>> GetClosestTransform(int count, engine::Vector3 point,
                                                              const Targets& targets) {
        std::vector<TargetOf<Targets>> out;
        GetClosestTransform(count, point, targets, out);
        return out;
    }

    /// With targets of two or more sides, the nearest under 100 units of the lowest-numbered
    /// side alone (PLAYER before ZOMBIE before OBSTACLE), or nullptr even when another side has
    /// one that near; with one side or none, GetClosestTransform.
    template <class Targets>
    static TargetOf<Targets> GetPriorityClosestTransform(engine::Vector3 point,
                                                         const Targets& targets) {
        int present = 0;
        int choice = 0;  // NONE
        const typename Targets::mapped_type* chosen = nullptr;
        for (const auto& [side, inner] : targets) {
            if (inner.empty()) continue;
            ++present;
            int number = static_cast<int>(side);
            if (choice == 0 || number < choice) {
                choice = number;
                chosen = &inner;
            }
        }
        if (present < 2) return GetClosestTransform(point, targets);
        TargetOf<Targets> best = nullptr;
        float limit = targetSearchRange;
        ClosestIn(point, *chosen, best, limit);
        return best;
    }

    /// Whether the targets nearer than `closeDistance` stand on both sides of `point`: the
    /// first such target's angle against each later one's differs by more than 90 degrees
    /// (their difference when the two angles have the same sign, else their sum).
    template <class Targets>
    static bool IsCloseDistanceTwoObject(engine::Vector3 point, float closeDistance,
                                         const Targets& targets) {
        bool haveFirst = false;
        float first = 0;
        for (const auto& [side, inner] : targets) {
            for (const auto& entry : inner) {
                if (!entry.second) continue;
                engine::Vector3 at = PositionOf(entry.second);
                if (!(engine::Vector3::Distance(point, at) < closeDistance)) continue;
                float a = GetAngle(engine::Vector2(point), engine::Vector2(at));
                if (!haveFirst) {
                    first = a;
                    haveFirst = true;
                    continue;
                }
                float diff = (first < 0) == (a < 0) ? first - a : first + a;
                if (std::abs(diff) > 90) return true;
            }
        }
        return false;
    }

    /// The angle from the x axis to `to - from`, 0 to 180, negative when `to` lies lower than
    /// `from`; 0 when the points coincide.
    static float GetAngle(engine::Vector2 from, engine::Vector2 to);
    /// `angle` turned by 90 degrees to the left (counter-clockwise) or right, kept in -180..180.
    static float GetPerpendicularAngle(float angle, bool left);
    /// BACK above 45 and below 135, RIGHT above -45 up to 45, FORWARD above -135 up to -45,
    /// otherwise LEFT.
    static FaceDirection GetDirection(float angle);
    /// RIGHT from -90 up to but not including 90, otherwise LEFT.
    static FaceDirection GetDirectionSide(float angle);

    /// A random point inside the rectangle, edges included (x drawn first, then y).
    static engine::Vector2 GetRandomPosition(const engine::Rect& rect);
    /// The point lies in the rectangle, edges included; z is ignored.
    static bool IsPosition(const engine::Rect& rect, engine::Vector3 point);
    /// A random point on one edge: 0 top, 1 left, 2 right, 3 bottom; (0, 0) for another value.
    static engine::Vector2 GetSidePosition(const engine::Rect& rect, int side);
    /// A random point on one of the enabled edges: a start edge is drawn among as many as are
    /// enabled, and the first enabled edge from there on (top, left, right, bottom) is taken,
    /// bottom when none is; so the edges are not equally likely.
    static engine::Vector2 GetSidePosition(const engine::Rect& rect, bool top, bool left,
                                           bool right, bool bottom);

    /// The game's uniform random source (not for the shuffle): a float in [a, b], both ends
    /// possible; an integer in [a, b), which is a when b <= a.
    static float RandomRange(float a, float b);
    static int RandomRange(int a, int b);
    /// Restarts the source from `seed` (tests).
    static void SetRandomSeed(uint32_t seed);

    /// Mixes `list` in place with bytes of the cryptographic source (OpenSSL), without bias;
    /// a failing source is logged and leaves the list partly mixed.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        CryptoBytes bytes;
        if (!Shuffle(list, bytes)) LogError("Util.Shuffle: no cryptographic random bytes");
    }
    /// The same with bytes from `nextByte` (bool(uint8_t&), false when it has none): from the
    /// end down, element k of the first n is swapped with element n - 1, k being a byte b
    /// mod n, where bytes from 255 - (255 mod n) up are drawn again. Lists longer than 255 draw
    /// four bytes a step in the same way. False when the source failed.
    template <class T, class NextByte>
    static bool Shuffle(std::vector<T>& list, NextByte& nextByte) {
        size_t n = list.size();
        while (n > 1) {
            size_t k = 0;
            if (n <= 255) {
                const unsigned bound = 255 - 255 % static_cast<unsigned>(n);
                uint8_t b = 0;
                do {
                    if (!nextByte(b)) return false;
                } while (b >= bound);
                k = b % n;
            } else {
                const uint64_t range = uint64_t{1} << 32;
                const uint64_t bound = range - range % n;
                uint64_t v = 0;
                do {
                    v = 0;
                    for (int i = 0; i < 4; ++i) {
                        uint8_t b = 0;
                        if (!nextByte(b)) return false;
                        v = (v << 8) | b;
                    }
                } while (v >= bound);
                k = static_cast<size_t>(v % n);
            }
            --n;
            std::swap(list[k], list[n]);
        }
        return true;
    }

private:
    /// A target's world position: `target->transform().position()`.
    template <class P>
    static engine::Vector3 PositionOf(const P& target) {
        return target->transform().position();
    }
    template <class Inner, class P>
    static void ClosestIn(engine::Vector3 point, const Inner& inner, P& best, float& limit) {
        for (const auto& entry : inner) {
            if (!entry.second) continue;
            float d = engine::Vector3::Distance(point, PositionOf(entry.second));
            if (d < limit) {
                best = entry.second;
                limit = d;
            }
        }
    }
    template <class P>
    static bool IsTaken(const std::vector<P>& taken, const P& target) {
        for (const P& t : taken)
            if (t == target) return true;
        return false;
    }
    /// Bytes of the cryptographic source, fetched a block at a time; one per shuffle.
    class CryptoBytes {
    public:
        bool operator()(uint8_t& b);

    private:
        uint8_t block_[64] = {};
        size_t next_ = sizeof block_;
    };
};

}  // namespace vosk
