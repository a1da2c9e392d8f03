/*
 * Serves the arena's HTTP interface from a PostgreSQL database. Open prepares the schema, the
 * connection pool, the routes and a cleanup thread; Serve then blocks until Stop. Apart from the
 * health check and sign-in, a handler first calls Authorize, then validates its input, runs its
 * SQL and answers in JSON. Rules that must hold between concurrent requests are left to single SQL
 * statements or database functions. Successful record writes are posted to the notifier, while
 * event streams wait on hub subscriptions and read the record again when its version moves.
 */
#include "server/ArenaService.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <regex>

namespace arena {

using engine::arena::Cell;
using engine::arena::Record;
using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

namespace {

// Now() adds this, so a day number (`Now() / 86400`) changes at 15:00 UTC, which is midnight at
// UTC+9.
constexpr int64_t kStandardOffset = 9 * 3600;
constexpr size_t kMaxBody = 64 * 1024;
constexpr size_t kMaxName = 64;
// RecordFromRow reads these columns by position, so the order here and the indexes there must
// change together.
constexpr const char* kColumns = "id, rank, fighting_time, level, nick_name, cells";

void Reply(httplib::Response& res, int status, const std::string& json) {
    res.status = status;
    res.set_content(json, "application/json");
}

// Gives handler errors one shape, {"error": why}. It returns void, so a handler can write `return
// Refuse(...)`.
void Refuse(httplib::Response& res, int status, const std::string& why) {
    Reply(res, status, OJson{{"error", why}}.dump());
}

/// Ids are game-services player ids: letters, digits and a few marks, at most 128.
bool IsPlayerId(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    // The cast matters: `std::isalnum` is undefined for negative values, which bytes above 127 can
    // be when char is signed.
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
              c == ':'))
            return false;
    return true;
}

// Searching backwards from position 0 tests only the start: "bot_7" matches, "robot_7" does not.
bool IsBotId(const std::string& id) {
    return id.rfind("bot_", 0) == 0;
}

// Parses without exceptions. When it returns nothing the 422 reply is already written, so the
// caller only has to return.
std::optional<Json> Body(const httplib::Request& req, httplib::Response& res) {
    Json j = Json::parse(req.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Refuse(res, 422, "the body is not a JSON object");
        return std::nullopt;
    }
    return j;
}

// `first` is the column where the record begins: 0 for a plain select, 2 for claim rows, which
// carry a status and a fight id in front.
Record RecordFromRow(const Rows& rows, int row, int first = 0) {
    Record r;
    r.id = rows.text(row, first);
    r.rank = rows.number(row, first + 1);
    r.fightingTime = rows.number(row, first + 2);
    r.level = static_cast<int>(rows.number(row, first + 3));
    // A null name stays unset in the record instead of turning into an empty text.
    if (!rows.null(row, first + 4)) r.nickName = rows.text(row, first + 4);
    if (auto cells =
            engine::arena::CellsFromJson(Json::parse(rows.text(row, first + 5), nullptr, false)))
        r.characterDatas = std::move(*cells);
    return r;
}

OJson RowsToArray(const Rows& rows) {
    OJson list = OJson::array();
    for (int i = 0; i < rows.size(); ++i)
        list.push_back(engine::arena::RecordToJson(RecordFromRow(rows, i)));
    return list;
}

// Two digits per byte, so 32 bytes give the 64 characters that Authorize expects. An empty result
// means the generator failed, and the caller must check for it.
std::string RandomHex(int bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), bytes) != 1) return {};
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : raw) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// A failed query is answered with 503. Handlers test `rows.ok` before the row count, or a database
// failure would look like a missing record.
void DatabaseFailed(httplib::Response& res, const Rows& rows) {
    Refuse(res, 503, "the arena database failed: " + rows.error);
}

}  // namespace

// Gives 64 lower-case hex digits, high half of each byte first: 0xAF becomes "af". The SQL turns
// them back into bytes with decode(..., 'hex').
std::string Sha256Hex(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += digits[md[i] >> 4];
        out += digits[md[i] & 15];
    }
    return out;
}

// Seconds since the epoch plus the fixed offset. Token expiry, fight times and day numbers all use
// this shifted clock, so do not compare them with a plain `std::time` or the database's own clock.
int64_t ArenaService::Now() {
    return static_cast<int64_t>(std::time(nullptr)) + kStandardOffset;
}

ArenaService::ArenaService(Config config, CellRules rules)
    : config_(std::move(config)), rules_(std::move(rules)) {}

ArenaService::~ArenaService() {
    Stop();
}

// Returns an empty string on success, else the reason. The schema is created over a separate
// connection that is closed before the pool opens. The cleanup thread starts last because it uses
// the pool.
std::string ArenaService::Open() {
    {
        Connection setup(config_.database);
        if (!setup.ok()) return "cannot reach the arena database: " + setup.error();
        if (std::string why = CreateSchema(setup); !why.empty()) return "schema: " + why;
    }
    pool_ = std::make_unique<Pool>(config_.database, config_.dbConnections);
    if (std::string why; !pool_->ok(why)) return "cannot reach the arena database: " + why;
    notifier_ = std::make_unique<Notifier>(config_.database);
    hub_ = std::make_unique<ListenerHub>(config_.database);
    http_ = std::make_unique<httplib::Server>();
    Routes();
    // A finished fight is kept a day, so that a repeated finish still finds its outcome.
    housekeeping_ = std::thread([this] {
        std::unique_lock lock(stopMutex_);
        // wait_for returns false after a minute, which runs a sweep, and true once `stopping_` is
        // set, which ends the loop. The mutex is held again during the sweep, so Stop waits for a
        // running one.
        while (
            !stopCv_.wait_for(lock, std::chrono::minutes(1), [this] { return stopping_.load(); })) {
            const std::string now = std::to_string(Now());
            auto conn = pool_->Acquire();
            // Only finished fights are removed, counted from their start; an unfinished fight
            // stays whatever its age.
            conn->Exec("DELETE FROM arena_fight WHERE finished AND started < $1::bigint - 86400",
                       {now});
            conn->Exec("DELETE FROM arena_token WHERE expires <= $1::bigint", {now});
        }
    });
    return {};
}

// Blocks while the server runs. Returns false at once if Open has not got as far as creating the
// server.
bool ArenaService::Serve() {
    if (!http_) return false;
    return http_->listen(config_.host, config_.port);
}

void ArenaService::Stop() {
    {
        // The flag is set under the mutex so that the cleanup thread cannot test it, miss the
        // notification and then sleep another full minute.
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopCv_.notify_all();
    // Makes `listen` return in Serve. An open event stream notices `stopping_` at its next
    // wake-up, at most about ten seconds later.
    if (http_) http_->stop();
}

// ---- Sign-in and tokens ------------------------------------------------------------------------

void ArenaService::Routes() {
    httplib::Server& s = *http_;
    const int threads = config_.threads;
    // The server takes ownership of the pool. Each open event stream occupies one of these
    // threads, so the configured number has to cover the streams plus ordinary requests.
    s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    s.set_payload_max_length(kMaxBody);
    // Headers and body go out in separate writes: without this each reply waits for an ACK.
    s.set_tcp_nodelay(true);
    s.set_keep_alive_max_count(1000000);
    s.set_keep_alive_timeout(30);
    s.set_read_timeout(30);

    s.Get("/health", [](const Req&, Res& res) { res.set_content("ok", "text/plain"); });
    s.Post("/arena/sign-in", [this](const Req& q, Res& r) { SignIn(q, r); });
    s.Post("/arena/enter", [this](const Req& q, Res& r) { Enter(q, r); });
    // The first `limit` by rank (1 to 20, default 20): the list is bounded, never the node.
    s.Get("/arena/top", [this](const Req& q, Res& r) {
        int limit = 20;
        if (q.has_param("limit")) {
            const std::string v = q.get_param_value("limit");
            // Only one or two digits reach `std::stoi`, so it can neither throw nor overflow.
            // Anything else, such as "abc" or "007", becomes 0 and is refused by the range test
            // below.
            limit = v.size() <= 2 && !v.empty() && std::all_of(v.begin(), v.end(), ::isdigit)
                        ? std::stoi(v)
                        : 0;
            if (limit < 1 || limit > 20) return Refuse(r, 422, "\"limit\" must be 1 to 20");
        }
        // The tail is fixed text, and the caller's number travels as a bound parameter.
        List(q, r, "ORDER BY rank LIMIT $1", {std::to_string(limit)});
    });
    s.Get("/arena/last",
          [this](const Req& q, Res& r) { List(q, r, "ORDER BY rank DESC LIMIT 1", {}); });
    // At most 18 digits, so the number fits a 64-bit integer. A rank nobody holds gives an empty
    // list, not a 404.
    s.Get(R"(/arena/rank/(-?\d{1,18}))",
          [this](const Req& q, Res& r) { List(q, r, "WHERE rank = $1", {q.matches[1].str()}); });
    // `[^/]+` stops at a slash, so this pattern does not swallow the longer cell and event paths.
    s.Get(R"(/arena/records/([^/]+))", [this](const Req& q, Res& r) { GetRecord(q, r); });
    s.Patch(R"(/arena/records/([^/]+))", [this](const Req& q, Res& r) { PatchRecord(q, r); });
    s.Put(R"(/arena/records/([^/]+)/cells/([^/]+))",
          [this](const Req& q, Res& r) { PutCell(q, r); });
    s.Delete(R"(/arena/records/([^/]+)/cells/([^/]+))",
             [this](const Req& q, Res& r) { DeleteCell(q, r); });
    s.Get(R"(/arena/records/([^/]+)/events)", [this](const Req& q, Res& r) { Events(q, r); });
    s.Post("/arena/fights", [this](const Req& q, Res& r) { Claim(q, r); });
    s.Post(R"(/arena/fights/(\d{1,18})/finish)", [this](const Req& q, Res& r) { Finish(q, r); });
    // An empty last argument makes Gate read only. The two posts below pass the SQL assignments to
    // apply, which must stay literals because they are pasted into the statement.
    s.Get("/arena/gate", [this](const Req& q, Res& r) { Gate(q, r, ""); });
    s.Post("/arena/gate/recharge",
           [this](const Req& q, Res& r) { Gate(q, r, "fight_count = 0, last_fight_time = 0"); });
    s.Post("/arena/gate/clear-cool",
           [this](const Req& q, Res& r) { Gate(q, r, "last_fight_time = 0"); });
    // Runs for handlers' own refusals as well; the test for an empty body keeps their message from
    // being replaced.
    s.set_error_handler([](const Req&, Res& res) {
        if (res.body.empty()) Refuse(res, res.status, "no such operation");
    });
}

// Returns the player behind the bearer token. On an empty result the reply is already written, so
// callers just return.
std::optional<std::string> ArenaService::Authorize(const Req& req, Res& res) {
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // The header must be exactly 7 + 64 = 71 characters, which turns away malformed tokens without
    // a query.
    if (header.rfind(prefix, 0) != 0 || header.size() != prefix.size() + 64) {
        Refuse(res, 401, "sign in first");
        return std::nullopt;
    }
    const std::string hash = Sha256Hex(header.substr(prefix.size()));
    const int64_t now = Now();
    {
        std::lock_guard lock(tokensMutex_);
        // An expired entry counts as a miss and goes on to the database, whose query checks the
        // expiry too.
        if (auto it = tokens_.find(hash); it != tokens_.end() && it->second.expires > now)
            return it->second.player;
    }
    // The token mutex is not held during the query, so a slow database does not block requests
    // whose token is cached. Two requests may look up the same token at once; both then store the
    // same entry.
    Rows rows = pool_->Acquire()->Exec(
        "SELECT player_id, expires FROM arena_token WHERE hash = decode($1, 'hex') AND expires > "
        "$2",
        {hash, std::to_string(now)});
    if (!rows.ok) {
        DatabaseFailed(res, rows);
        return std::nullopt;
    }
    if (rows.size() == 0) {
        Refuse(res, 401, "the sign-in token is not known or has expired");
        return std::nullopt;
    }
    std::string player = rows.text(0, 0);
    std::lock_guard lock(tokensMutex_);
    // Clearing signs nobody out. Each token costs one more query at its next use.
    if (tokens_.size() > 200000) tokens_.clear();  // a cache, bounded
    tokens_[hash] = {player, rows.number(0, 1)};
    return player;
}

// The game-services identity cannot be checked from here, so the first sign-in of a player id
// binds it to the secret the client keeps; later sign-ins must show the same secret. Only
// hashes are stored, of the secret and of each token.
void ArenaService::SignIn(const Req& req, Res& res) {
    auto body = Body(req, res);
    if (!body) return;
    // A missing field becomes JSON null, which fails the `is_string` tests below and so is refused
    // like a wrong type.
    const Json id = body->value("playerId", Json()), secret = body->value("secret", Json());
    if (!id.is_string() || !IsPlayerId(id.get<std::string>()))
        return Refuse(res, 422, "\"playerId\" must be 1 to 128 letters, digits or _-.:");
    const std::string player = id.get<std::string>();
    if (IsBotId(player)) return Refuse(res, 403, "bot records are not players");
    if (!secret.is_string() || secret.get<std::string>().size() < 16 ||
        secret.get<std::string>().size() > 256)
        return Refuse(res, 422, "\"secret\" must be a text of 16 to 256 characters");
    const std::string secretHash = Sha256Hex(secret.get<std::string>());
    auto conn = pool_->Acquire();
    // The update that changes nothing is there for RETURNING: with DO NOTHING a known player would
    // give no row. The result is true for a new player or a matching secret and false otherwise,
    // and a stored hash is not overwritten.
    Rows bound = conn->Exec(
        "INSERT INTO arena_player (id, secret_hash) VALUES ($1, decode($2, 'hex')) "
        "ON CONFLICT (id) DO UPDATE SET id = arena_player.id "
        "RETURNING secret_hash = decode($2, 'hex')",
        {player, secretHash});
    if (!bound.ok) return DatabaseFailed(res, bound);
    // "t" is PostgreSQL's text form of true.
    if (bound.text(0, 0) != "t")
        return Refuse(res, 401, "this player id is bound to another secret");
    // The plain token exists only in this reply; the table gets its hash, so a lost token cannot
    // be read back.
    const std::string token = RandomHex(32);
    if (token.empty()) return Refuse(res, 503, "no random bytes for a token");
    const int64_t now = Now(), expires = now + config_.tokenLifetime;
    // Also removes this player's expired tokens. Tokens still valid stay, so a player can be
    // signed in on several devices.
    Rows stored = conn->Exec(
        "WITH gone AS (DELETE FROM arena_token WHERE player_id = $2 AND expires <= $4) "
        "INSERT INTO arena_token (hash, player_id, expires) VALUES (decode($1, 'hex'), $2, $3)",
        {Sha256Hex(token), player, std::to_string(expires), std::to_string(now)});
    if (!stored.ok) return DatabaseFailed(res, stored);
    Reply(res, 200, OJson{{"token", token}, {"playerId", player}, {"expires", expires}}.dump());
}

// ---- Reads -------------------------------------------------------------------------------------

std::string ArenaService::RecordJson(const std::string& id) {
    Rows rows = pool_->Acquire()->Exec(
        std::string("SELECT ") + kColumns + " FROM arena_record WHERE id = $1", {id});
    // An empty string stands for a failed query as well as a missing record, so a caller that must
    // tell them apart needs its own query, as GetRecord does.
    if (!rows.ok || rows.size() == 0) return {};
    return engine::arena::RecordToJson(RecordFromRow(rows, 0)).dump();
}

void ArenaService::GetRecord(const Req& req, Res& res) {
    // Any signed-in player may read any record; only writes and event streams are limited to the
    // owner.
    if (!Authorize(req, res)) return;
    Rows rows = pool_->Acquire()->Exec(
        std::string("SELECT ") + kColumns + " FROM arena_record WHERE id = $1",
        {req.matches[1].str()});
    if (!rows.ok) return DatabaseFailed(res, rows);
    if (rows.size() == 0) return Refuse(res, 404, "no record " + req.matches[1].str());
    Reply(res, 200, engine::arena::RecordToJson(RecordFromRow(rows, 0)).dump());
}

// `tail` is appended to the statement as it is, so it must be fixed text with values passed in
// `params`. No matching row is a normal result: 200 with an empty array.
void ArenaService::List(const Req& req, Res& res, const std::string& tail,
                        const std::vector<Param>& params) {
    if (!Authorize(req, res)) return;
    Rows rows = pool_->Acquire()->Exec(
        std::string("SELECT ") + kColumns + " FROM arena_record " + tail, params);
    if (!rows.ok) return DatabaseFailed(res, rows);
    Reply(res, 200, RowsToArray(rows).dump());
}

// ---- Own writes --------------------------------------------------------------------------------

namespace {
/// The fields a player writes: none of `id`, `rank` or `fightingTime`, which only the service
/// sets. Refuses and returns false on anything else.
bool OnlyOwnFields(const Json& body, httplib::Response& res) {
    // A field owned by the service gives 403 and an unknown one 422, so a misspelt name is
    // reported instead of ignored. An empty object passes.
    for (auto it = body.begin(); it != body.end(); ++it) {
        const std::string& k = it.key();
        if (k == "id" || k == "rank" || k == "fightingTime") {
            Refuse(res, 403, "\"" + k + "\" is set by the service only");
            return false;
        }
        if (k != "level" && k != "nickName" && k != "characterDatas") {
            Refuse(res, 422, "unknown field \"" + k + "\"");
            return false;
        }
    }
    return true;
}

// A missing level leaves `level` empty and still succeeds. The caller picks the meaning: Enter
// uses 0, PatchRecord keeps the stored level.
bool ReadLevel(const Json& body, std::optional<int>& level, httplib::Response& res) {
    if (!body.contains("level")) return true;
    const Json& v = body["level"];
    // The range is tested on 64 bits before narrowing to int, so 5000000000 is refused instead of
    // wrapping. A value written as 3.0 is not an integer and is refused too.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000) {
        Refuse(res, 422, "\"level\" must be a whole number from 0 to 1000");
        return false;
    }
    level = v.get<int>();
    return true;
}

/// Sets `set` when the body names the field; `name` none for null.
bool ReadName(const Json& body, bool& set, std::optional<std::string>& name,
              httplib::Response& res) {
    if (!body.contains("nickName")) return true;
    // `set` separates the cases that `name` alone cannot: field absent (false), null (true, no
    // name) and text (true, with a name).
    set = true;
    const Json& v = body["nickName"];
    if (v.is_null()) return true;
    // Counts UTF-8 bytes, not characters: 64 bytes hold 21 characters of three bytes each.
    if (!v.is_string() || v.get<std::string>().size() > kMaxName) {
        Refuse(res, 422, "\"nickName\" must be a text of at most 64 bytes, or null");
        return false;
    }
    name = v.get<std::string>();
    return true;
}
}  // namespace

void ArenaService::Enter(const Req& req, Res& res) {
    auto me = Authorize(req, res);
    if (!me) return;
    auto body = Body(req, res);
    if (!body || !OnlyOwnFields(*body, res)) return;
    std::optional<int> level;
    bool nameSet = false;
    std::optional<std::string> name;
    // Each reader writes its own refusal, and `||` stops at the first failure, so only one error
    // is sent.
    if (!ReadLevel(*body, level, res) || !ReadName(*body, nameSet, name, res)) return;
    auto cells = engine::arena::CellsFromJson(body->value("characterDatas", Json()));
    if (!cells) return Refuse(res, 422, "\"characterDatas\" is not a map of cells");
    // The deployment is checked before the database is touched; a non-empty text is the reason and
    // goes to the client unchanged.
    if (std::string why = rules_.CheckDeployment(*cells); !why.empty())
        return Refuse(res, 422, why);
    Rows rows = pool_->Acquire()->Exec(
        std::string("SELECT ") + kColumns + " FROM arena_enter($1, $2, $3, $4::jsonb)",
        {*me, std::to_string(level.value_or(0)), name, engine::arena::CellsToJson(*cells).dump()});
    if (!rows.ok) return DatabaseFailed(res, rows);
    // Posted only after the statement succeeded, so listeners are not woken for a failed write.
    notifier_->Post(*me);
    Reply(res, 200, engine::arena::RecordToJson(RecordFromRow(rows, 0)).dump());
}

// Shared ending of PatchRecord, PutCell and DeleteCell. Their updates match on the player's id and
// return the new row, so no row means there is no record to change.
void ArenaService::ReplyOwnWrite(Res& res, const Rows& rows, const std::string& me) {
    if (!rows.ok) return DatabaseFailed(res, rows);
    if (rows.size() == 0) return Refuse(res, 404, "enter the arena first");
    notifier_->Post(me);
    Reply(res, 200, engine::arena::RecordToJson(RecordFromRow(rows, 0)).dump());
}

void ArenaService::PatchRecord(const Req& req, Res& res) {
    auto me = Authorize(req, res);
    if (!me) return;
    // The path names the record and the token names the player; they must agree before anything is
    // written.
    if (req.matches[1].str() != *me) return Refuse(res, 403, "a player writes only its own record");
    auto body = Body(req, res);
    if (!body || !OnlyOwnFields(*body, res)) return;
    std::optional<int> level;
    bool nameSet = false;
    std::optional<std::string> name;
    if (!ReadLevel(*body, level, res) || !ReadName(*body, nameSet, name, res)) return;
    // Left empty when the body has no cells. It is then bound as SQL NULL, and COALESCE keeps the
    // stored ones.
    std::optional<std::string> cellsText;
    if (body->contains("characterDatas")) {
        auto cells = engine::arena::CellsFromJson((*body)["characterDatas"]);
        if (!cells) return Refuse(res, 422, "\"characterDatas\" is not a map of cells");
        if (std::string why = rules_.CheckDeployment(*cells); !why.empty())
            return Refuse(res, 422, why);
        cellsText = engine::arena::CellsToJson(*cells).dump();
    }
    Rows rows = pool_->Acquire()->Exec(
        std::string("UPDATE arena_record SET level = COALESCE($2::integer, level), "
                    "nick_name = CASE WHEN $3 THEN $4 ELSE nick_name END, "
                    "cells = COALESCE($5::jsonb, cells) WHERE id = $1 RETURNING ") +
            kColumns,
        {*me, level ? Param(std::to_string(*level)) : Param(), nameSet ? "true" : "false", name,
         cellsText});
    ReplyOwnWrite(res, rows, *me);
}

// Adds or replaces one cell. The update lets an existing key through even when the deployment is
// full, because replacing does not raise the count.
void ArenaService::PutCell(const Req& req, Res& res) {
    auto me = Authorize(req, res);
    if (!me) return;
    if (req.matches[1].str() != *me) return Refuse(res, 403, "a player writes only its own record");
    const std::string key = req.matches[2].str();
    auto body = Body(req, res);
    if (!body) return;
    // The key comes from the path, and both the parser and the rules get it, so the cell is judged
    // for the place it will be stored under.
    auto cell = engine::arena::CellFromJson(*body, key);
    if (!cell) return Refuse(res, 422, "the body is not a cell");
    if (std::string why = rules_.Check(*cell, key); !why.empty()) return Refuse(res, 422, why);
    // The size check and the write are one statement, so two writes cannot pass six cells.
    Rows rows = pool_->Acquire()->Exec(
        std::string("UPDATE arena_record SET cells = jsonb_set(cells, ARRAY[$2], $3::jsonb) "
                    "WHERE id = $1 AND (cells ? $2 OR (SELECT count(*) FROM "
                    "jsonb_object_keys(cells)) < $4) RETURNING ") +
            kColumns,
        {*me, key, engine::arena::CellToJson(*cell).dump(), std::to_string(CellRules::kMaxCells)});
    // No row: no record, or the deployment is full.
    if (rows.ok && rows.size() == 0 && !RecordJson(*me).empty())
        return Refuse(res, 422, "a deployment holds at most 5 cells");
    // A full deployment has been answered above. What arrives here is a success, a database
    // failure or a player without a record.
    ReplyOwnWrite(res, rows, *me);
}

void ArenaService::DeleteCell(const Req& req, Res& res) {
    auto me = Authorize(req, res);
    if (!me) return;
    if (req.matches[1].str() != *me) return Refuse(res, 403, "a player writes only its own record");
    // Removing a key that is not there leaves the cells as they are but still returns the row, so
    // repeating a delete gives 200 again.
    Rows rows = pool_->Acquire()->Exec(
        std::string("UPDATE arena_record SET cells = cells - $2 WHERE id = $1 RETURNING ") +
            kColumns,
        {*me, req.matches[2].str()});
    ReplyOwnWrite(res, rows, *me);
}

// ---- Fights ------------------------------------------------------------------------------------

void ArenaService::Claim(const Req& req, Res& res) {
    auto me = Authorize(req, res);
    if (!me) return;
    auto body = Body(req, res);
    if (!body) return;
    const Json opp = body->value("opponentId", Json());
    if (!opp.is_string() || opp.get<std::string>().empty())
        return Refuse(res, 422, "\"opponentId\" must name a record");
    const std::string opponent = opp.get<std::string>();
    // Refused here, before the claim looks at either record.
    if (opponent == *me) return Refuse(res, 422, "a player does not fight itself");
    // Stays NULL when the client sends no request id or a null one.
    Param request;
    if (const Json rq = body->value("requestId", Json()); !rq.is_null()) {
        if (!rq.is_string() || rq.get<std::string>().empty() || rq.get<std::string>().size() > 64)
            return Refuse(res, 422, "\"requestId\" must be a text of 1 to 64 characters");
        request = rq.get<std::string>();
    }
    // Read once, so the claim time and the day number derived from it cannot fall on different
    // sides of midnight.
    const int64_t now = Now();
    // One database function decides the whole claim and reports the outcome as a status in column
    // 0. The limits come from the configuration and are passed along with each call.
    Rows rows = pool_->Acquire()->Exec(
        "SELECT * FROM arena_claim($1, $2, $3, $4, $5, $6, $7, $8)",
        {*me, opponent, std::to_string(now), std::to_string(config_.fightTimeLimit),
         std::to_string(config_.fightsPerDay), std::to_string(config_.coolTime),
         std::to_string(now / 86400), request});
    if (!rows.ok) return DatabaseFailed(res, rows);
    const std::string status = rows.size() ? rows.text(0, 0) : "missing";
    if (status == "missing") return Refuse(res, 404, "both records must exist (enter first)");
    if (status == "busy") return Refuse(res, 409, "the opponent is in a fight");
    if (status == "busy_self") return Refuse(res, 409, "you are in a fight");
    if (status == "count") return Refuse(res, 429, "no fights left today");
    if (status == "cool") return Refuse(res, 429, "the cool-down after the last fight runs");
    if (status == "reused") return Refuse(res, 422, "that request id claimed another opponent");
    // A successful claim has exactly two rows, the caller's record first and the opponent's
    // second. Anything else is refused before the row indexes below are used.
    if (status != "ok" || rows.size() != 2) return Refuse(res, 503, "unexpected claim outcome");
    // The claim concerns both records, so both ids are posted.
    notifier_->Post(*me);
    notifier_->Post(opponent);
    OJson out;
    out["fightId"] = rows.number(0, 1);
    // Columns 0 and 1 are the status and the fight id, so the record starts at 2 and its cells are
    // in column 7.
    out["player"] = engine::arena::RecordToJson(RecordFromRow(rows, 0, 2));
    out["opponent"] = engine::arena::RecordToJson(RecordFromRow(rows, 1, 2));
    Reply(res, 200, out.dump());
}

void ArenaService::Finish(const Req& req, Res& res) {
    auto me = Authorize(req, res);
    if (!me) return;
    auto body = Body(req, res);
    if (!body) return;
    // A missing "win" becomes null and is refused, so it is not taken for a defeat.
    const Json win = body->value("win", Json());
    if (!win.is_boolean()) return Refuse(res, 422, "\"win\" must be true or false");
    // The caller's id goes in with the fight id, which is why a fight of other players is answered
    // as unknown.
    Rows rows =
        pool_->Acquire()->Exec("SELECT * FROM arena_finish($1, $2, $3, $4, $5)",
                               {*me, req.matches[1].str(), win.get<bool>() ? "true" : "false",
                                std::to_string(Now()), std::to_string(config_.fightTimeLimit)});
    if (!rows.ok) return DatabaseFailed(res, rows);
    const std::string status = rows.size() ? rows.text(0, 0) : "unknown";
    if (status == "unknown") return Refuse(res, 404, "no fight of yours with that id");
    // "done" marks a repeated finish: the reply still gives the outcome, but nobody is notified
    // again. Column 4 holds the other id to notify.
    if (status != "done") {
        notifier_->Post(*me);
        notifier_->Post(rows.text(0, 4));
    }
    OJson out;
    // `applied` is read from its own column, apart from the status, so a client should look at it
    // as well as at `late` and `repeated`.
    out["applied"] = rows.text(0, 1) == "t";
    out["late"] = status == "late";
    out["repeated"] = status == "done";
    out["playerRank"] = rows.number(0, 2);
    out["opponentRank"] = rows.number(0, 3);
    Reply(res, 200, out.dump());
}

// ---- The gate ----------------------------------------------------------------------------------

void ArenaService::Gate(const Req& req, Res& res, const std::string& change) {
    auto me = Authorize(req, res);
    if (!me) return;
    const int64_t now = Now();
    // Coins live in the player's own record, so the paid resets are taken on the client's word.
    const std::string sql =
        change.empty()
            ? "SELECT CASE WHEN day_key = $2 THEN fight_count ELSE 0 END, last_fight_time "
              "FROM arena_player WHERE id = $1"
            : "UPDATE arena_player SET " + change +
                  ", day_key = $2 WHERE id = $1 RETURNING fight_count, last_fight_time";
    // Both statements return the count and then the last fight time, so the code below serves
    // either. The read form reports 0 for a count saved on another day without writing anything.
    Rows rows = pool_->Acquire()->Exec(sql, {*me, std::to_string(now / 86400)});
    if (!rows.ok) return DatabaseFailed(res, rows);
    if (rows.size() == 0) return Refuse(res, 404, "sign in first");
    OJson out;
    out["fightCount"] = rows.number(0, 0);
    out["lastFightTime"] = rows.number(0, 1);
    out["fightsPerDay"] = config_.fightsPerDay;
    out["coolTime"] = config_.coolTime;
    out["fightTimeLimit"] = config_.fightTimeLimit;
    // Lets the client work out the remaining cool-down against the service's clock, which carries
    // the fixed offset, instead of its own.
    out["now"] = now;
    Reply(res, 200, out.dump());
}

// ---- Change streams ----------------------------------------------------------------------------

// Server-sent events: the whole record at once, then after every change (own writes included).
// A stream holds one request thread while open.
void ArenaService::Events(const Req& req, Res& res) {
    auto me = Authorize(req, res);
    if (!me) return;
    const std::string id = req.matches[1].str();
    if (id != *me) return Refuse(res, 403, "a player listens to its own record only");
    // Subscribing comes before the first read of the record, so a change arriving in between still
    // moves the version and is sent.
    auto sub = hub_->Subscribe(id);
    // Starts at a value the version is not expected to have, so the first pass sends the record
    // without waiting. It is shared because the callback runs after this method has returned.
    auto seen = std::make_shared<uint64_t>(UINT64_MAX);
    res.set_header("Cache-Control", "no-cache");
    // The server calls the first callback repeatedly while it returns true. The second runs when
    // the response is over, finished or broken off, and ends the subscription.
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, id, sub, seen](size_t, httplib::DataSink& sink) {
            uint64_t version;
            {
                std::unique_lock lock(sub->m);
                // Wakes on a new version, on shutdown or after ten seconds, whichever comes first.
                sub->cv.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return sub->version != *seen || stopping_.load(); });
                // Copied under the lock, which is released before the database query so that a
                // notifier is not held up by it.
                version = sub->version;
            }
            // Returning false ends the stream and frees its thread.
            if (stopping_ || !sink.is_writable()) return false;
            std::string event;
            if (version == *seen) {
                // A line starting with a colon is a comment in server-sent events, so clients
                // ignore it.
                event = ": still here\n\n";  // finds closed connections
            } else {
                *seen = version;
                // Read after the version was noted: a change during the query moves the version
                // again, and the next pass sends the newer record. Several quick changes may be
                // delivered as one event.
                std::string json = RecordJson(id);
                if (json.empty()) return true;  // no record yet: nothing to deliver
                event = "data: " + json + "\n\n";
            }
            return sink.write(event.data(), event.size());
        },
        [this, id, sub](bool) { hub_->Unsubscribe(id, sub); });
}

}  // namespace arena
