/// One fetch of the network time from the time server's "date" header, and what the fetch
/// needs of the game. Main thread only, except where a function says otherwise.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/DateTime.h"
#include "platform/core/Routine.h"

namespace vosk {

struct NetworkTime {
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
};

}  // namespace vosk
