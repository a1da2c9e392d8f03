/// Static helpers of the game. Sections: game clock and day keys / network time / save cipher /
/// debug log. Main thread only, except where a function says otherwise.
///
/// The game clock is the network time that the game manager stores, read through the clock
/// source it installs (SetNetworkClock); it is never the device clock.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/DateTime.h"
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
};

}  // namespace vosk
