/*
 * Speaks JSON over HTTP with the arena service through one reused curl handle. An endpoint method
 * builds a path and body, Request performs the blocking transfer and yields the raw text, and
 * Parse turns a 200 reply into a typed value through a small reader. SignIn has to succeed before
 * the calls on the own record, since it stores the token that Request sends and the player id that
 * their paths contain. Listen works apart from this: its thread makes its own curl handles and
 * takes copies of the URL and token, sharing only a stop flag with the client.
 */
#include "platform/net/ArenaServiceClient.h"

#include <curl/curl.h>

#include <chrono>

namespace engine::arena {
namespace {

using Json = nlohmann::json;

// libcurl may deliver a body in several pieces, so each is appended. Returning any count other
// than the one received would make libcurl abort the transfer.
size_t Collect(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

struct CurlInit {
    CurlInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// The function-local static runs the global initialisation once, even when several clients are
// built at the same time on different threads.
void EnsureCurl() {
    static CurlInit once;
}

// Carries status and error over from the raw reply, then lets `read` build the value. A 200 can
// still end without a value, when the text is not JSON or `read` returns none; the status then
// stays 200 and `error` tells which, so callers must test ok() and not the status alone.
template <class T, class F>
Reply<T> Parse(const Reply<std::string>& raw, F read) {
    Reply<T> out;
    out.status = raw.status;
    out.error = raw.error;
    if (raw.status != 200 || !raw.value) return out;
    // With exceptions turned off, a syntax error gives a discarded value, tested next, instead of
    // a throw.
    Json j = Json::parse(*raw.value, nullptr, false);
    if (j.is_discarded()) {
        out.error = "the reply is not JSON";
        return out;
    }
    out.value = read(j);
    if (!out.value) out.error = "the reply has not the expected shape";
    return out;
}

// All or nothing: a single record that cannot be read rejects the whole list, so a caller never
// gets one with silent gaps.
std::optional<std::vector<Record>> ReadList(const Json& j) {
    if (!j.is_array()) return std::nullopt;
    std::vector<Record> list;
    for (const auto& item : j) {
        auto r = RecordFromJson(item);
        if (!r) return std::nullopt;
        list.push_back(std::move(*r));
    }
    return list;
}

// Absent fields fall back to zero; only a reply that is not an object is refused.
std::optional<GateState> ReadGate(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    GateState g;
    g.fightCount = j.value("fightCount", 0);
    g.lastFightTime = j.value("lastFightTime", int64_t{0});
    g.fightsPerDay = j.value("fightsPerDay", 0);
    g.coolTime = j.value("coolTime", int64_t{0});
    g.fightTimeLimit = j.value("fightTimeLimit", int64_t{0});
    g.now = j.value("now", int64_t{0});
    return g;
}

// Leaves out id, rank and fightingTime, which a client does not set. A missing name is sent as an
// explicit null.
std::string OwnFields(const Record& r) {
    nlohmann::ordered_json j;
    j["level"] = r.level;
    j["nickName"] = r.nickName ? nlohmann::ordered_json(*r.nickName) : nullptr;
    j["characterDatas"] = CellsToJson(r.characterDatas);
    return j.dump();
}

}  // namespace

ArenaServiceClient::ArenaServiceClient(std::string baseUrl, long timeoutSeconds)
    : base_(std::move(baseUrl)), timeout_(timeoutSeconds) {
    // The global initialisation has to come before the first easy handle is made.
    EnsureCurl();
    curl_ = curl_easy_init();
}

ArenaServiceClient::~ArenaServiceClient() {
    // The stream thread has to be joined before the members go: destroying a std::thread that is
    // still joinable ends the process.
    StopListening();
    if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

// Sends one request and waits for the reply. Status stays 0 when the transfer itself fails, with
// curl's text as the error; any HTTP status other than 200 leaves the value empty and fills the
// error from the reply.
Reply<std::string> ArenaServiceClient::Request(const std::string& method, const std::string& path,
                                               const std::string& body) {
    Reply<std::string> out;
    CURL* c = static_cast<CURL*>(curl_);
    if (!c) {
        out.error = "no HTTP client";
        return out;
    }
    std::string received;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json");
    if (!token_.empty())
        headers = curl_slist_append(headers, ("Authorization: Bearer " + token_).c_str());
    const std::string url = base_ + path;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    // Back to a plain GET first: the handle keeps the last request's options.
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // Clears the method name left by an earlier call; otherwise a GET after a PATCH would still go
    // out as PATCH.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    if (method != "GET") {
        // POSTFIELDS switches the handle to POST and does not copy the body, so `body` must
        // outlive the perform call. CUSTOMREQUEST then replaces only the method name, which is how
        // PATCH, PUT and DELETE are sent.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, timeout_);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl_easy_perform(c);
    // The handle does not own the header list, so it is freed here, after the transfer that reads
    // it. The next request sets a new list before performing.
    curl_slist_free_all(headers);
    if (rc != CURLE_OK) {
        out.error = curl_easy_strerror(rc);
        return out;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    out.status = static_cast<int>(status);
    if (status == 200) {
        out.value = std::move(received);
    } else {
        // A refusal normally carries {"error": "..."}; any other body is passed on whole as the
        // error text.
        Json j = Json::parse(received, nullptr, false);
        out.error = j.is_object() && j.contains("error") && j["error"].is_string()
                        ? j["error"].get<std::string>()
                        : received;
    }
    return out;
}

Reply<std::string> ArenaServiceClient::SignIn(const std::string& playerId,
                                              const std::string& secret) {
    // Drops the old token first, so the sign-in request goes out without it. After a failed
    // sign-in the client has no token, while playerId_ keeps its former value.
    token_.clear();
    auto raw =
        Request("POST", "/arena/sign-in", Json{{"playerId", playerId}, {"secret", secret}}.dump());
    auto out = Parse<std::string>(raw, [](const Json& j) -> std::optional<std::string> {
        if (!j.is_object() || !j.contains("token") || !j["token"].is_string()) return std::nullopt;
        return j["token"].get<std::string>();
    });
    if (out.ok()) {
        token_ = *out.value;
        playerId_ = playerId;
    }
    return out;
}

Reply<Record> ArenaServiceClient::Enter(const Record& record) {
    return Parse<Record>(Request("POST", "/arena/enter", OwnFields(record)),
                         [](const Json& j) { return RecordFromJson(j); });
}

Reply<Record> ArenaServiceClient::Get(const std::string& id) {
    // Escaping keeps an id inside one path segment: "a/b" becomes "a%2Fb". The string belongs to
    // libcurl and goes back through curl_free.
    char* escaped =
        curl_easy_escape(static_cast<CURL*>(curl_), id.c_str(), static_cast<int>(id.size()));
    const std::string path = "/arena/records/" + std::string(escaped ? escaped : "");
    curl_free(escaped);
    return Parse<Record>(Request("GET", path), [](const Json& j) { return RecordFromJson(j); });
}

Reply<std::vector<Record>> ArenaServiceClient::Top(int limit) {
    return Parse<std::vector<Record>>(Request("GET", "/arena/top?limit=" + std::to_string(limit)),
                                      ReadList);
}

Reply<std::vector<Record>> ArenaServiceClient::Last() {
    return Parse<std::vector<Record>>(Request("GET", "/arena/last"), ReadList);
}

Reply<std::vector<Record>> ArenaServiceClient::AtRank(int64_t rank) {
    return Parse<std::vector<Record>>(Request("GET", "/arena/rank/" + std::to_string(rank)),
                                      ReadList);
}

Reply<Record> ArenaServiceClient::UpdateOwn(const Record& record) {
    return Parse<Record>(Request("PATCH", "/arena/records/" + playerId_, OwnFields(record)),
                         [](const Json& j) { return RecordFromJson(j); });
}

// The body has no characterDatas key at all, unlike UpdateOwn's, which always sends the
// deployment.
Reply<Record> ArenaServiceClient::UpdateProfile(int level,
                                                const std::optional<std::string>& nickName) {
    nlohmann::ordered_json j;
    j["level"] = level;
    j["nickName"] = nickName ? nlohmann::ordered_json(*nickName) : nullptr;
    return Parse<Record>(Request("PATCH", "/arena/records/" + playerId_, j.dump()),
                         [](const Json& r) { return RecordFromJson(r); });
}

Reply<Record> ArenaServiceClient::PutCell(const Cell& cell) {
    return Parse<Record>(Request("PUT", "/arena/records/" + playerId_ + "/cells/" + cell.key,
                                 CellToJson(cell).dump()),
                         [](const Json& j) { return RecordFromJson(j); });
}

Reply<Record> ArenaServiceClient::RemoveCell(const std::string& key) {
    return Parse<Record>(Request("DELETE", "/arena/records/" + playerId_ + "/cells/" + key),
                         [](const Json& j) { return RecordFromJson(j); });
}

Reply<Claimed> ArenaServiceClient::Claim(const std::string& opponentId,
                                         const std::string& requestId) {
    Json body{{"opponentId", opponentId}};
    // The key is sent only when the caller gave an id.
    if (!requestId.empty()) body["requestId"] = requestId;
    return Parse<Claimed>(
        Request("POST", "/arena/fights", body.dump()), [](const Json& j) -> std::optional<Claimed> {
            if (!j.is_object() || !j.contains("player") || !j.contains("opponent"))
                return std::nullopt;
            auto p = RecordFromJson(j["player"]);
            auto o = RecordFromJson(j["opponent"]);
            // Both records must be readable, or the claim yields no value even though the status
            // is 200.
            if (!p || !o) return std::nullopt;
            return Claimed{j.value("fightId", int64_t{0}), *p, *o};
        });
}

Reply<Finished> ArenaServiceClient::Finish(int64_t fightId, bool win) {
    return Parse<Finished>(Request("POST", "/arena/fights/" + std::to_string(fightId) + "/finish",
                                   Json{{"win", win}}.dump()),
                           [](const Json& j) -> std::optional<Finished> {
                               if (!j.is_object()) return std::nullopt;
                               return Finished{j.value("applied", false), j.value("late", false),
                                               j.value("repeated", false),
                                               j.value("playerRank", int64_t{0}),
                                               j.value("opponentRank", int64_t{0})};
                           });
}

Reply<GateState> ArenaServiceClient::Gate() {
    return Parse<GateState>(Request("GET", "/arena/gate"), ReadGate);
}

Reply<GateState> ArenaServiceClient::RechargeGate() {
    return Parse<GateState>(Request("POST", "/arena/gate/recharge"), ReadGate);
}

Reply<GateState> ArenaServiceClient::ClearCoolTime() {
    return Parse<GateState>(Request("POST", "/arena/gate/clear-cool"), ReadGate);
}

namespace {

// State of one connection. The pointers refer to objects held by the stream thread's lambda, which
// outlives it. The buffer starts empty on each reconnect, so half an event from a lost connection
// is never joined to new data.
struct StreamState {
    std::string buffer;
    std::function<void(const Record&)>* onRecord;
    std::atomic<bool>* stop;
};

// Network pieces need not match events, so bytes collect until a blank line closes one. After
// "data: {...}\n\nda" one record is delivered and "da" waits for the next piece.
size_t StreamData(char* data, size_t size, size_t n, void* p) {
    auto* s = static_cast<StreamState*>(p);
    s->buffer.append(data, size * n);
    // Events end with a blank line; a data line carries one whole record.
    for (size_t end; (end = s->buffer.find("\n\n")) != std::string::npos;) {
        const std::string event = s->buffer.substr(0, end);
        s->buffer.erase(0, end + 2);
        // Skips events that do not begin with a data line, such as keep-alives.
        if (event.rfind("data: ", 0) != 0) continue;
        Json j = Json::parse(event.substr(6), nullptr, false);
        // Unparsable text gives a discarded value, which RecordFromJson turns into none, so a bad
        // event is dropped and the stream goes on.
        if (auto r = RecordFromJson(j)) (*s->onRecord)(*r);
    }
    return size * n;
}

// libcurl also calls this while no data arrives, about once a second, which lets a stop request
// end a silent connection.
int StreamProgress(void* p, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<StreamState*>(p)->stop->load() ? 1 : 0;  // non-zero aborts
}

}  // namespace

void ArenaServiceClient::Listen(std::function<void(const Record&)> onRecord) {
    // An earlier stream must be joined first, because assigning to a joinable std::thread ends the
    // process.
    StopListening();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    streamStop_ = stop;
    const std::string url = base_ + "/arena/records/" + playerId_ + "/events";
    const std::string auth = "Authorization: Bearer " + token_;
    // The thread owns copies of the URL and token, so a later SignIn affects the stream only once
    // Listen is called again.
    stream_ = std::thread([url, auth, stop, onRecord = std::move(onRecord)]() mutable {
        while (!stop->load()) {
            CURL* c = curl_easy_init();
            if (!c) return;
            StreamState state{{}, &onRecord, stop.get()};
            curl_slist* headers = curl_slist_append(nullptr, auth.c_str());
            curl_easy_setopt(c, CURLOPT_URL, url.c_str());
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, StreamData);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
            curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, StreamProgress);
            curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
            curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
            // The service writes a keep-alive line every 10 s; silence for longer is a loss.
            curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
            // Under 1 byte per second for 30 s, three keep-alive periods, ends the transfer. No
            // total timeout is set, since the stream is meant to stay open.
            curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 30L);
            curl_easy_perform(c);
            curl_slist_free_all(headers);
            curl_easy_cleanup(c);
            // Waits 10 x 100 ms, about a second, before reconnecting, and checks the flag between
            // the steps so that stopping stays quick.
            for (int i = 0; i < 10 && !stop->load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

// Sets the flag before joining, or the join would wait on a loop that never ends. Once it returns,
// onRecord is not called again. It may not be called from onRecord, as a thread cannot join
// itself; without a stream it does nothing.
void ArenaServiceClient::StopListening() {
    if (streamStop_) streamStop_->store(true);
    if (stream_.joinable()) stream_.join();
    streamStop_.reset();
}

}  // namespace engine::arena
