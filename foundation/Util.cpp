// Sections: settings / game clock and day keys / network time / save cipher / debug log.
#include "foundation/Util.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"

namespace vosk {
namespace {

// --- Settings -------------------------------------------------------------------------------

// Saves and cloud saves depend on this value: it must never change once released.
constexpr char kDefaultEncryptionKey[] = "VoskTownDefence#2026!Key";
// sizeof counts the literal's closing zero, so 1 is taken off. EncryptionKey returns the default
// without passing it through ValidKey, so this is the check on its length.
static_assert(sizeof(kDefaultEncryptionKey) - 1 == 24, "the save key is 24 characters");
// HTTPS: a clock read from a plain-HTTP header could be set by anyone on the path.
constexpr char kDefaultTimeServer[] = "https://www.google.com/";
// Bounds the whole request, connecting included, because the default fetch hands it to
// CURLOPT_TIMEOUT.
constexpr long kTimeoutSeconds = 5;

// The environment wins over the settings asset, and a variable set to nothing counts as unset. A
// missing asset, a missing key or a value that is not a string gives empty text, which both
// callers take as "use the default".
std::string SettingText(const char* env, const char* key) {
    if (const char* v = std::getenv(env); v && *v) return v;
    if (const nlohmann::json* s = engine::Resources::LoadJson("Settings/Game"))
        if (s->is_object())
            if (auto it = s->find(key); it != s->end() && it->is_string())
                return it->get<std::string>();
    return {};
}

struct State {
    Util::NetworkClock clock;
    Util::HttpGet httpGet;
    std::string timeServerOverride;
    std::string keyOverride;
    Util::NetworkTimeHooks hooks;
    Util::LogSink logSink;
};
// Built on the first call, so it is ready even when another file's static initialiser calls into
// Util.
State& S() {
    static State s;
    return s;
}

// Triple DES takes three 8-byte keys, and OpenSSL reads them through a bare pointer with no
// length, so a shorter string would be read past its end. Bytes from 0x80 up belong to multi-byte
// UTF-8 characters and are refused.
bool ValidKey(const std::string& k) {
    if (k.size() != 24) return false;
    // Unsigned on purpose: where plain char is signed, no byte would ever compare as 0x80 or more.
    for (unsigned char c : k)
        if (c >= 0x80) return false;
    return true;
}

// The override is looked at on each call, but the setting is read once and kept, so a later change
// of the environment has no effect. The unguarded statics keep this on the main thread;
// EncryptorForThread copies the key for use elsewhere.
const std::string& EncryptionKey() {
    static std::string fromSetting;
    static bool read = false;
    if (!S().keyOverride.empty()) return S().keyOverride;
    if (!read) {
        read = true;
        fromSetting = SettingText("VOSK_ENCRYPTION_KEY", "encryptionKey");
        if (!fromSetting.empty() && !ValidKey(fromSetting)) {
            // The value itself is never written out.
            engine::Debug::LogError(
                "The save key setting is not 24 single-byte characters; using the default");
            fromSetting.clear();
        }
        if (fromSetting.empty()) fromSetting = kDefaultEncryptionKey;
    }
    return fromSetting;
}

// --- Network time: the libcurl request on a worker thread ---------------------------------

size_t CollectBody(char* data, size_t size, size_t n, void* user) {
    auto* body = static_cast<std::string*>(user);
    constexpr size_t kMaxBody = 1 << 20;  // the body only goes to the debug log
    size_t len = size * n;
    // Text past 1 MiB is dropped: with 10 bytes of room left, a 16 KiB chunk adds just those 10.
    if (body->size() < kMaxBody) body->append(data, std::min(len, kMaxBody - body->size()));
    // The full length is reported even when part was dropped. libcurl takes any other count as a
    // write error and would fail the request, losing the date header with it.
    return len;
}

size_t CollectHeader(char* data, size_t size, size_t n, void* user) {
    auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(user);
    std::string line(data, size * n);
    auto colon = line.find(':');
    // The status line has no colon and is skipped. Splitting at the first colon keeps those inside
    // a value, such as 08:49:37 in a date.
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        // libcurl passes the line with its closing CR LF. Left on, it would make a date longer
        // than the 29 characters ParseHttpDate insists on.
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

// Blocks until the reply or the time-out, so it belongs on a worker. It works on its arguments and
// locals alone and needs no lock. An HTTP error such as 404 is not a network error here: it comes
// back with its status filled in.
Util::HttpReply CurlGet(const std::string& url, long timeoutSeconds) {
    Util::HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.networkError = true;
        reply.error = "could not start a request";
        return reply;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    // Keeps libcurl from using signals for its time-outs, which would disturb a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
    CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) {
        reply.networkError = true;
        // libcurl does not fill the buffer for each failure, so the general text of the code
        // stands in when it is empty.
        reply.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    } else {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    }
    curl_easy_cleanup(curl);
    return reply;
}

void DefaultHttpGet(const std::string& url, long timeoutSeconds,
                    std::function<void(Util::HttpReply)> done) {
    static std::once_flag init;
    // libcurl's global set-up has to be finished before a worker uses it, and call_once also
    // covers two first requests at the same time.
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // The thread owns copies of the address and the callback, since the caller's may be gone
    // before it runs. Nobody joins it, so `done` can be called after the routine that asked has
    // ended; Fetch deals with that.
    std::thread([url, timeoutSeconds, done = std::move(done)] {
        done(CurlGet(url, timeoutSeconds));
    }).detach();
}

// The routine and the worker meet here. The routine marks it abandoned when it goes away, so a
// late reply is dropped instead of posted to a runtime that may be gone.
struct Fetch {
    std::mutex lock;
    engine::Runtime* runtime = nullptr;
    bool abandoned = false;
    bool done = false;  // main thread only
    Util::HttpReply reply;
};
struct FetchGuard {
    std::shared_ptr<Fetch> fetch;
    // Runs when the routine's frame goes, whether it finished or was destroyed while waiting.
    // Taking the lock makes it wait for a worker that is just posting, so no post starts after
    // this returns.
    ~FetchGuard() {
        std::lock_guard<std::mutex> l(fetch->lock);
        fetch->abandoned = true;
    }
};

// The position is the weekday number that ParseHttpDate compares with DayOfWeek, Sunday being 0,
// so the order matters.
constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Takes exactly `n` decimal digits, with no sign or blank: "06" gives 6, " 6" fails. `out` may
// hold a partial number after a failure.
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Without a text hook the box shows the key itself. Without a message hook the error goes to the
// engine log and no new fetch is started from here.
void FailFetch(const std::string& error) {
    Util::Log(error);
    Util::NetworkTimeHooks& hooks = S().hooks;
    std::string text = hooks.text ? hooks.text("connection_failed") : "connection_failed";
    if (hooks.message) {
        // Every answer tries again: the game cannot go on without a trusted clock.
        hooks.message(text, [](bool) {
            // The hook is looked up when the answer comes, so one replaced while the box was open
            // is honoured.
            if (S().hooks.restart) S().hooks.restart();
        });
    } else {
        engine::Debug::LogError("Network time: " + error);
    }
}

}  // namespace

// --- Game clock and day keys ------------------------------------------------------------------

void Util::SetNetworkClock(NetworkClock clock) {
    S().clock = std::move(clock);
}

static DateTime NetworkNow() {
    return S().clock ? S().clock() : DateTime();
}

int64_t Util::CurrentTime() {
    return GetTimeTick(NetworkNow());
}

DateTime Util::CurrentStandardDateTime() {
    DateTime utc = NetworkNow().ToUniversalTime();
    // Unspecified, because the 9 hours are already in the value and a universal or local kind
    // would invite a second shift. 20:00 UTC on 5 March becomes 05:00 on 6 March.
    return DateTime(utc.AddSeconds(9 * 3600).ticks, DateTimeKind::Unspecified);
}

int64_t Util::CurrentStandardTime() {
    return GetTimeTick(CurrentStandardDateTime());
}

int64_t Util::GetTimeTick(const DateTime& time) {
    // Both kinds of time are counted on their own calendar: 1970-01-01 09:00 gives 32400 whatever
    // its zone. Part seconds are cut off, so 15,000,000 ticks past 1970 give 1.
    return (time.ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
}

int64_t Util::GetTimeTick(int64_t ticks) {
    return ticks / DateTime::TicksPerSecond;
}

DateTime Util::GetDateTime(int64_t seconds) {
    return DateTime(seconds * DateTime::TicksPerSecond + DateTime::UnixEpochTicks);
}

DateTime Util::GetDateTime(const std::string& dayKey) {
    auto sep = dayKey.find('_');
    if (sep != std::string::npos) {
        std::string_view yearText(dayKey.data(), sep);
        std::string_view rest(dayKey.data() + sep + 1, dayKey.size() - sep - 1);
        std::string_view dayText = rest.substr(0, rest.find('_'));  // further parts are ignored
        int year = 0, day = 0;
        auto y = std::from_chars(yearText.data(), yearText.data() + yearText.size(), year);
        auto d = std::from_chars(dayText.data(), dayText.data() + dayText.size(), day);
        // Each number must use up its whole part, so "2026_12a" is refused. The day has no range
        // check and simply counts on: "2026_32" is 1 February 2026 and "2026_366" is 1 January
        // 2027.
        bool ok = y.ec == std::errc() && y.ptr == yearText.data() + yearText.size() &&
                  d.ec == std::errc() && d.ptr == dayText.data() + dayText.size() && year >= 1 &&
                  year <= 9999 && !dayText.empty();
        if (ok) return DateTime::FromCivil(year, 1, 1).AddDays(day - 1);
    }
    // No key, or one that is not a day key: the device's date today.
    DateTime now = DateTime::Now();
    return DateTime(now.Date().ticks, DateTimeKind::Local);
}

std::string Util::GetToday() {
    return GetDayString(NetworkNow());
}

std::string Util::GetDayString(const DateTime& time) {
    // The day is not padded, so keys suit tests for equality but not sorting as text: "2026_10"
    // comes before "2026_9".
    return std::to_string(time.Year()) + "_" + std::to_string(time.DayOfYear());
}

// --- Network time -----------------------------------------------------------------------------

std::string Util::HttpReply::Header(std::string_view name) const {
    // HTTP header names ignore case, and HTTP/2 servers send them in lower case, so "Date" and
    // "date" must both be found.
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

void Util::SetHttpGet(HttpGet get) {
    S().httpGet = std::move(get);
}

std::string Util::TimeServerUrl() {
    if (!S().timeServerOverride.empty()) return S().timeServerOverride;
    // Unlike the save key, this setting is looked up again on each call.
    std::string url = SettingText("VOSK_TIME_SERVER", "timeServer");
    return url.empty() ? kDefaultTimeServer : url;
}

void Util::SetTimeServerUrl(std::string url) {
    S().timeServerOverride = std::move(url);
}

void Util::SetNetworkTimeHooks(NetworkTimeHooks hooks) {
    S().hooks = std::move(hooks);
}
Util::NetworkTimeHooks& Util::GetNetworkTimeHooks() {
    return S().hooks;
}

std::optional<DateTime> Util::ParseHttpDate(std::string_view s) {
    // "Sun, 06 Nov 1994 08:49:37 GMT"
    if (s.size() != 29 || s.substr(3, 2) != ", " || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' ||
        s[19] != ':' || s[22] != ':' || s.substr(25) != " GMT")
        return std::nullopt;
    int weekday = -1, month = -1;
    for (size_t i = 0; i < kDays.size(); ++i)
        if (s.substr(0, 3) == kDays[i]) weekday = static_cast<int>(i);
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (s.substr(8, 3) == kMonths[i]) month = static_cast<int>(i) + 1;
    int day, year, hour, minute, second;
    // The fields start without values; the chain of || stops at the first failure, so all of them
    // are set once this test is passed.
    if (weekday < 0 || month < 0 || !Digits(s, 5, 2, day) || !Digits(s, 12, 4, year) ||
        !Digits(s, 17, 2, hour) || !Digits(s, 20, 2, minute) || !Digits(s, 23, 2, second))
        return std::nullopt;
    // Checked before the date is built. A leap second, written as 60, is refused too.
    if (year < 1 || hour > 23 || minute > 59 || second > 59 || day < 1) return std::nullopt;
    DateTime date = DateTime::FromCivil(year, month, day, hour, minute, second, DateTimeKind::Utc);
    // A day past the month's end would roll over; the weekday must match the date.
    if (date.Day() != day || date.Month() != month || date.DayOfWeek() != weekday)
        return std::nullopt;
    return date;
}

engine::Routine Util::GetNetworkTime() {
    // Shared with the callback, because a slow worker can outlive this routine.
    auto fetch = std::make_shared<Fetch>();
    fetch->runtime = engine::Runtime::Current();
    FetchGuard guard{fetch};
    HttpGet get = S().httpGet ? S().httpGet : HttpGet(DefaultHttpGet);
    get(TimeServerUrl(), kTimeoutSeconds, [fetch](HttpReply reply) {
        // Held across both the test and the Post; otherwise the guard could mark the fetch
        // abandoned between the two.
        std::lock_guard<std::mutex> l(fetch->lock);
        if (fetch->abandoned || !fetch->runtime) return;
        fetch->runtime->Post([fetch, reply = std::move(reply)]() mutable {
            fetch->reply = std::move(reply);
            fetch->done = true;
        });
    });
    // A named awaiter: this compiler destroys temporaries of a co_await operand twice.
    engine::WaitUntil replied([fetch] { return fetch->done; });
    co_await replied;

    const HttpReply& reply = fetch->reply;
    // Redirects are not followed by the default fetch, and a 3xx reply passes here: its date
    // header serves as well as any. A status of 0 without a network error counts as no reply.
    if (reply.networkError || reply.status >= 400 || reply.status <= 0) {
        FailFetch(reply.networkError || reply.status <= 0
                      ? (reply.error.empty() ? std::string("no reply") : reply.error)
                      : "HTTP/1.1 " + std::to_string(reply.status) +
                            (reply.error.empty() ? "" : " " + reply.error));
        co_return;
    }
    Log(reply.body);
    std::string header = reply.Header("date");
    // A missing header comes as empty text, which fails the length test and takes the same failure
    // path as a malformed date.
    std::optional<DateTime> utc = ParseHttpDate(header);
    if (!utc) {
        // Without a valid clock the game must not go on; this is the one retry path.
        FailFetch("The time server sent no valid date header: \"" + header + "\"");
        co_return;
    }
    // The game clock runs on local wall time, hence the conversion before storing.
    if (S().hooks.setNetworkTime) S().hooks.setNetworkTime(utc->ToLocalTime());
}

// --- Save cipher ------------------------------------------------------------------------------

static std::optional<std::string> RunCipherWith(const std::string& key, std::string_view in,
                                                bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    // The key must already be 24 bytes, as both ways of setting it ensure. ECB takes no
    // initialisation vector, so that argument is null.
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;  // PKCS #7 padding is the default
    // Padding adds 1 to 8 bytes, so 16 spare bytes are enough: a 10-byte text becomes 16 and a
    // 16-byte text 24.
    std::string out(in.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n1,
                         reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1)
        return std::nullopt;
    // Writes the last block behind the n1 bytes already there. Enciphering 10 bytes gives 8 + 8;
    // deciphering those 16 gives 8 + 2. When deciphering, bad padding fails here, which is how a
    // wrong key usually shows.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

static std::optional<std::string> RunCipher(std::string_view in, bool encrypt) {
    return RunCipherWith(EncryptionKey(), in, encrypt);
}

std::string Util::EncryptBytes(std::string_view plain) {
    // Even an empty text enciphers to one 8-byte block, so an empty result can mean nothing but
    // failure.
    return RunCipher(plain, true).value_or("");
}

std::optional<std::string> Util::DecryptBytes(std::string_view cipher) {
    if (cipher.empty() || cipher.size() % 8 != 0) return std::nullopt;
    return RunCipher(cipher, false);
}

std::string Util::Base64Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus one for the closing zero that
    // EVP_EncodeBlock writes; 8 bytes need 12 + 1. The resize below drops the zero.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Util::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alpha = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
        if (c == '=') {
            // In a text of 4 characters "=" may stand at index 2 or 3, so "a===" is refused at
            // index 1. The next branch refuses "ab=c", a letter after padding.
            if (i + 2 < text.size()) return std::nullopt;  // only the last two may be padding
            ++pad;
        } else if (!alpha || pad > 0) {
            return std::nullopt;
        }
    }
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: "QUI=" comes back as 3 bytes, and taking off
    // the one "=" leaves "AB".
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

std::string Util::Encrypt(std::string_view text) {
    return Base64Encode(EncryptBytes(text));
}

std::function<std::string(std::string_view)> Util::EncryptorForThread() {
    // The key is copied now, so a later SetEncryptionKey does not reach functions already handed
    // out.
    return [key = EncryptionKey()](std::string_view text) {
        return Base64Encode(RunCipherWith(key, text, true).value_or(""));
    };
}

std::optional<std::string> Util::TryDecrypt(std::string_view text) {
    auto bytes = Base64Decode(text);
    if (!bytes) return std::nullopt;
    return DecryptBytes(*bytes);
}

std::string Util::Decrypt(std::string_view text) {
    auto plain = TryDecrypt(text);
    if (!plain) {
        engine::Debug::LogError("A stored text could not be deciphered");
        return {};
    }
    return *plain;
}

void Util::SetEncryptionKey(std::string key) {
    // An empty key passes and clears the override. A refused one leaves the override as it was, so
    // the key in force does not change.
    if (!key.empty() && !ValidKey(key)) {
        engine::Debug::LogError(
            "A save key must be 24 single-byte characters; kept the current one");
        return;
    }
    S().keyOverride = std::move(key);
}

// --- Debug log --------------------------------------------------------------------------------

void Util::SetLogSink(LogSink sink) {
    S().logSink = std::move(sink);
}
void Util::Log(std::string_view text) {
    // The sink runs within this call and gets a view of the caller's text, so one that keeps the
    // line has to copy it.
    if (S().logSink) S().logSink(text, false);
}
void Util::LogError(std::string_view text) {
    if (S().logSink) S().logSink(text, true);
}

}  // namespace vosk
