/*
 * Fetches the time by reading the date header of an HTTP reply. GetNetworkTime starts the request
 * and waits, while a detached worker thread runs libcurl and posts the reply back through the
 * runtime, so the routine resumes with it on the main thread. A valid date goes to the
 * setNetworkTime hook as local time; a failure goes through FailFetch, whose message box can
 * restart the fetch. The hooks, the replaceable request function and the server override live in
 * one shared State.
 */
#include "foundation/NetworkTime.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/DevLog.h"
#include "foundation/GameSetting.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace vosk {
namespace {

// HTTPS: a clock read from a plain-HTTP header could be set by anyone on the path.
constexpr char kDefaultTimeServer[] = "https://www.google.com/";
constexpr long kTimeoutSeconds = 5;

struct State {
    NetworkTime::HttpGet httpGet;
    std::string timeServerOverride;
    NetworkTime::NetworkTimeHooks hooks;
};
State& S() {
    static State s;
    return s;
}

// The libcurl request on a worker thread.
size_t CollectBody(char* data, size_t size, size_t n, void* user) {
    auto* body = static_cast<std::string*>(user);
    constexpr size_t kMaxBody = 1 << 20;  // the body only goes to the debug log
    size_t len = size * n;
    // Past the cap the rest is dropped: with 1048570 bytes held, a chunk adds at most 6 more.
    if (body->size() < kMaxBody) body->append(data, std::min(len, kMaxBody - body->size()));
    // The full length is reported even when bytes were dropped, because libcurl treats a different
    // count as a write error and aborts the transfer.
    return len;
}

size_t CollectHeader(char* data, size_t size, size_t n, void* user) {
    auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(user);
    std::string line(data, size * n);
    auto colon = line.find(':');
    // Lines without a colon, such as the status line and the blank line ending the headers, are
    // skipped. Splitting at the first colon keeps those inside a value, as in 08:49:37.
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        auto trim = [](std::string& s) {
            while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
            size_t i = 0;
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            s.erase(0, i);
        };
        trim(name);
        trim(value);
        headers->emplace_back(std::move(name), std::move(value));
    }
    return size * n;
}

NetworkTime::HttpReply CurlGet(const std::string& url, long timeoutSeconds) {
    NetworkTime::HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.networkError = true;
        reply.error = "could not start a request";
        return reply;
    }
    // Zeroed, so an empty first byte tells later that libcurl wrote no detail and the general text
    // for the code is used. The buffer has to live until the handle is cleaned up.
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    // Time-outs must not rely on signals here, since the request runs on a worker thread of a
    // program with other threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
    CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) {
        reply.networkError = true;
        reply.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    } else {
        // An error status such as 404 still counts as a completed transfer, so it is only stored
        // here and judged in GetNetworkTime.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    }
    curl_easy_cleanup(curl);
    return reply;
}

void DefaultHttpGet(const std::string& url, long timeoutSeconds,
                    std::function<void(NetworkTime::HttpReply)> done) {
    static std::once_flag init;
    // Global set-up runs once, before the first worker can create a handle.
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // The thread outlives this call, so it owns copies of the address and the callback instead of
    // references.
    std::thread([url, timeoutSeconds, done = std::move(done)] {
        done(CurlGet(url, timeoutSeconds));
    }).detach();
}

// The routine and the worker meet here. The routine marks it abandoned when it goes away, so a
// late reply is dropped instead of posted to a runtime that may be gone.
struct Fetch {
    // Held by the worker across its check of abandoned and the Post, so the routine cannot go away
    // between the two.
    std::mutex lock;
    engine::Runtime* runtime = nullptr;
    bool abandoned = false;
    bool done = false;  // main thread only
    NetworkTime::HttpReply reply;
};
// Lives in the routine's frame, so it marks the fetch abandoned both when the routine finishes and
// when it is destroyed while waiting.
struct FetchGuard {
    std::shared_ptr<Fetch> fetch;
    ~FetchGuard() {
        std::lock_guard<std::mutex> l(fetch->lock);
        fetch->abandoned = true;
    }
};

constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads exactly n digits: "1994" grows as 1, 19, 199, 1994. Signs and spaces fail, and after a
// failure out may hold a partial value.
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

void FailFetch(const std::string& error) {
    DevLog::Log(error);
    NetworkTime::NetworkTimeHooks& hooks = S().hooks;
    std::string text = hooks.text ? hooks.text("connection_failed") : "connection_failed";
    if (hooks.message) {
        // Every answer tries again: the game cannot go on without a trusted clock.
        hooks.message(text, [](bool) {
            // The hook is looked up when the player answers, not when the box opens, so one set or
            // removed meanwhile counts.
            if (S().hooks.restart) S().hooks.restart();
        });
    } else {
        engine::Debug::LogError("Network time: " + error);
    }
}

}  // namespace

std::string NetworkTime::HttpReply::Header(std::string_view name) const {
    for (const auto& [k, v] : headers) {
        if (k.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < k.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(k[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return v;
    }
    return {};
}

void NetworkTime::SetHttpGet(HttpGet get) {
    S().httpGet = std::move(get);
}

std::string NetworkTime::TimeServerUrl() {
    if (!S().timeServerOverride.empty()) return S().timeServerOverride;
    std::string url = GameSettingText("VOSK_TIME_SERVER", "timeServer");
    return url.empty() ? kDefaultTimeServer : url;
}

void NetworkTime::SetTimeServerUrl(std::string url) {
    S().timeServerOverride = std::move(url);
}

void NetworkTime::SetNetworkTimeHooks(NetworkTimeHooks hooks) {
    S().hooks = std::move(hooks);
}
NetworkTime::NetworkTimeHooks& NetworkTime::GetNetworkTimeHooks() {
    return S().hooks;
}

std::optional<DateTime> NetworkTime::ParseHttpDate(std::string_view s) {
    // "Sun, 06 Nov 1994 08:49:37 GMT"
    if (s.size() != 29 || s.substr(3, 2) != ", " || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' ||
        s[19] != ':' || s[22] != ':' || s.substr(25) != " GMT")
        return std::nullopt;
    int weekday = -1, month = -1;
    for (size_t i = 0; i < kDays.size(); ++i)
        if (s.substr(0, 3) == kDays[i]) weekday = static_cast<int>(i);
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (s.substr(8, 3) == kMonths[i]) month = static_cast<int>(i) + 1;
    // After the length check the fixed offsets are in range. In the example above they yield day
    // 06 at 5, year 1994 at 12, hour 08 at 17, minute 49 at 20 and second 37 at 23.
    int day, year, hour, minute, second;
    if (weekday < 0 || month < 0 || !Digits(s, 5, 2, day) || !Digits(s, 12, 4, year) ||
        !Digits(s, 17, 2, hour) || !Digits(s, 20, 2, minute) || !Digits(s, 23, 2, second))
        return std::nullopt;
    // A leap second, written as 60, is refused like other values out of range.
    if (year < 1 || hour > 23 || minute > 59 || second > 59 || day < 1) return std::nullopt;
    DateTime date = DateTime::FromCivil(year, month, day, hour, minute, second, DateTimeKind::Utc);
    // A day past the month's end would roll over; the weekday must match the date.
    if (date.Day() != day || date.Month() != month || date.DayOfWeek() != weekday)
        return std::nullopt;
    return date;
}

engine::Routine NetworkTime::GetNetworkTime() {
    auto fetch = std::make_shared<Fetch>();
    fetch->runtime = engine::Runtime::Current();
    FetchGuard guard{fetch};
    HttpGet get = S().httpGet ? S().httpGet : HttpGet(DefaultHttpGet);
    get(TimeServerUrl(), kTimeoutSeconds, [fetch](HttpReply reply) {
        std::lock_guard<std::mutex> l(fetch->lock);
        if (fetch->abandoned || !fetch->runtime) return;
        // Reply and flag are set in the posted task, reply first, so the waiting routine sees done
        // only with the reply in place.
        fetch->runtime->Post([fetch, reply = std::move(reply)]() mutable {
            fetch->reply = std::move(reply);
            fetch->done = true;
        });
    });
    // A named awaiter: this compiler destroys temporaries of a co_await operand twice.
    engine::WaitUntil replied([fetch] { return fetch->done; });
    co_await replied;

    const HttpReply& reply = fetch->reply;
    // A status of 0 or less counts as no reply even without networkError. A redirect such as 301
    // passes, as only its date header matters.
    if (reply.networkError || reply.status >= 400 || reply.status <= 0) {
        FailFetch(reply.networkError || reply.status <= 0
                      ? (reply.error.empty() ? std::string("no reply") : reply.error)
                      : "HTTP/1.1 " + std::to_string(reply.status) +
                            (reply.error.empty() ? "" : " " + reply.error));
        co_return;
    }
    DevLog::Log(reply.body);
    std::string header = reply.Header("date");
    std::optional<DateTime> utc = ParseHttpDate(header);
    if (!utc) {
        // Without a valid clock the game must not go on; this is the one retry path.
        FailFetch("The time server sent no valid date header: \"" + header + "\"");
        co_return;
    }
    // The parsed date is universal time, while the hook takes local time.
    if (S().hooks.setNetworkTime) S().hooks.setNetworkTime(utc->ToLocalTime());
}

}  // namespace vosk
