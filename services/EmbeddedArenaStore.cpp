// Sections: statements - opening - identity - reads - own-record writes - fights - listeners.
#include "services/EmbeddedArenaStore.h"

#include <sqlite3.h>

#include <chrono>

#include "platform/core/Log.h"

namespace vosk {

// ---- statements -------------------------------------------------------------------------------

namespace {

constexpr int kBusyMs = 30000;  // other processes' transactions are short; wait them out

/// One prepared statement, finalised on scope exit.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    explicit operator bool() const { return st_ != nullptr; }
    Stmt& Bind(int i, int64_t v) {
        if (st_) sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    Stmt& Bind(int i, const std::string& v) {
        if (st_) sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    /// Ready to be bound and stepped again.
    void Reset() {
        if (st_) {
            sqlite3_reset(st_);
            sqlite3_clear_bindings(st_);
        }
    }
    /// SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return st_ ? sqlite3_step(st_) : SQLITE_ERROR; }
    int64_t Int(int col) const { return sqlite3_column_int64(st_, col); }
    std::string Text(int col) const {
        const unsigned char* t = sqlite3_column_text(st_, col);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS arena(
  id TEXT PRIMARY KEY NOT NULL,
  rank INTEGER NOT NULL,
  fighting_time INTEGER NOT NULL DEFAULT 0,
  fight_id INTEGER NOT NULL DEFAULT 0,
  level INTEGER NOT NULL DEFAULT 0,
  nick_name TEXT NOT NULL DEFAULT '');
CREATE UNIQUE INDEX IF NOT EXISTS arena_rank ON arena(rank);
CREATE TABLE IF NOT EXISTS arena_cell(
  arena_id TEXT NOT NULL REFERENCES arena(id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  kind INTEGER NOT NULL,
  level INTEGER NOT NULL,
  atk INTEGER NOT NULL,
  hp INTEGER NOT NULL,
  cri INTEGER NOT NULL,
  PRIMARY KEY(arena_id, key)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS arena_meta(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);
INSERT OR IGNORE INTO arena_meta VALUES('next_fight', 1);
)";

constexpr const char* kSelectRecord =
    "SELECT id, rank, fighting_time, fight_id, level, nick_name FROM arena";

PlayerArenaData RowToRecord(const Stmt& s) {
    PlayerArenaData r;
    r.id = s.Text(0);
    r.rank = s.Int(1);
    r.fightingTime = s.Int(2);
    r.level = static_cast<int>(s.Int(4));
    r.nickName = s.Text(5);
    return r;
}

/// Loads records with their cells; its two statements are prepared once for a whole list, since
/// preparing them again for each record was most of a top-list read.
class RecordReader {
public:
    explicit RecordReader(sqlite3* db)
        : record_(db, (std::string(kSelectRecord) + " WHERE id = ?").c_str()),
          cells_(db, "SELECT key, kind, level, atk, hp, cri FROM arena_cell WHERE arena_id = ?") {}

    std::optional<PlayerArenaData> Load(const std::string& id, int64_t* fightId) {
        record_.Reset();
        record_.Bind(1, id);
        if (record_.Step() != SQLITE_ROW) return std::nullopt;
        PlayerArenaData r = RowToRecord(record_);
        if (fightId) *fightId = record_.Int(3);
        cells_.Reset();
        cells_.Bind(1, id);
        while (cells_.Step() == SQLITE_ROW) {
            Character::ArenaData cell(cells_.Text(0));
            cell.id = static_cast<int>(cells_.Int(1));
            cell.level = static_cast<int>(cells_.Int(2));
            cell.statData = {static_cast<int>(cells_.Int(3)), static_cast<int>(cells_.Int(4)),
                             static_cast<int>(cells_.Int(5))};
            r.characterDatas[cell.key] = std::move(cell);
        }
        return r;
    }

private:
    Stmt record_, cells_;
};

int64_t SystemStandardTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + 9 * 3600;
}

}  // namespace

// ---- opening ----------------------------------------------------------------------------------

EmbeddedArenaStore::EmbeddedArenaStore(const std::string& path, std::vector<PlayerArenaData> bots,
                                       Clock clock)
    : clock_(clock ? std::move(clock) : Clock(SystemStandardTime)),
      localUser_{"local_player", "Survivor"} {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        openError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        engine::Debug::LogError("arena store: cannot open " + path + ": " + openError_);
        return;
    }
    sqlite3_busy_timeout(db_, kBusyMs);
    // A commit is in the log before it returns; the log is folded in later. A killed game keeps
    // every committed fight.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") ||
        !Exec("PRAGMA foreign_keys=ON") || !Begin()) {
        openError_ = Error();
    } else if (!Exec(kSchema)) {
        openError_ = Error();
        Rollback();
    } else {
        Stmt count(db_, "SELECT count(*) FROM arena");
        bool fresh = count.Step() == SQLITE_ROW && count.Int(0) == 0;
        if (fresh)
            for (const PlayerArenaData& bot : bots)
                if (!InsertLocked(bot, bot.rank))
                    engine::Debug::LogError("arena store: bot " + bot.id +
                                            " not seeded: " + Error());
        if (!Commit()) openError_ = Error();
    }
    if (!openError_.empty()) {
        engine::Debug::LogError("arena store: cannot use " + path + ": " + openError_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

EmbeddedArenaStore::~EmbeddedArenaStore() {
    if (db_) sqlite3_close_v2(db_);
}

bool EmbeddedArenaStore::Exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}
bool EmbeddedArenaStore::Begin() {
    return Exec("BEGIN IMMEDIATE");
}
bool EmbeddedArenaStore::Commit() {
    if (Exec("COMMIT")) return true;
    Rollback();
    return false;
}
void EmbeddedArenaStore::Rollback() {
    if (db_ && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
}
std::string EmbeddedArenaStore::Error() const {
    return db_ ? sqlite3_errmsg(db_) : (openError_.empty() ? "store not open" : openError_);
}

bool EmbeddedArenaStore::LockLive(int64_t stamp, int64_t now, int lockSeconds) {
    return stamp >= 1 && stamp <= now && now - stamp < lockSeconds;
}

// ---- identity ---------------------------------------------------------------------------------

void EmbeddedArenaStore::SetLocalUser(CloudUser user) {
    std::lock_guard lock(mutex_);
    localUser_ = std::move(user);
}

std::optional<CloudUser> EmbeddedArenaStore::SignIn(const std::string&) {
    std::lock_guard lock(mutex_);
    return localUser_;
}

void EmbeddedArenaStore::SignOut() {}

int64_t EmbeddedArenaStore::Now() {
    return clock_();
}

// ---- reads ------------------------------------------------------------------------------------

std::optional<PlayerArenaData> EmbeddedArenaStore::LoadLocked(const std::string& id,
                                                              int64_t* fightId) {
    return RecordReader(db_).Load(id, fightId);
}

CloudListReply EmbeddedArenaStore::LoadIds(const char* sql, const Param& param) {
    std::lock_guard lock(mutex_);
    // One read transaction, so every record and its cells are of one moment.
    if (!db_ || !Exec("BEGIN")) return {CloudStatus::Failed, {}, Error()};
    std::vector<std::string> ids;
    {
        Stmt s(db_, sql);
        if (const int64_t* n = std::get_if<int64_t>(&param)) s.Bind(1, *n);
        if (const std::string* t = std::get_if<std::string>(&param)) s.Bind(1, *t);
        while (s.Step() == SQLITE_ROW) ids.push_back(s.Text(0));
    }
    CloudListReply out{CloudStatus::Ok, {}, {}};
    RecordReader reader(db_);
    for (const auto& id : ids)
        if (auto r = reader.Load(id, nullptr)) out.records.push_back(std::move(*r));
    Exec("COMMIT");
    return out;
}

namespace {
CloudRecordReply FirstOf(CloudListReply list) {
    if (list.status != CloudStatus::Ok) return {list.status, std::nullopt, list.error};
    if (list.records.empty()) return {CloudStatus::NotFound, std::nullopt, {}};
    return {CloudStatus::Ok, std::move(list.records.front()), {}};
}
}  // namespace

CloudRecordReply EmbeddedArenaStore::Read(const std::string& id) {
    return FirstOf(LoadIds("SELECT id FROM arena WHERE id = ?", id));
}

CloudListReply EmbeddedArenaStore::FirstByRank(int limit) {
    return LoadIds("SELECT id FROM arena ORDER BY rank LIMIT ?", int64_t{limit < 0 ? 0 : limit});
}

CloudRecordReply EmbeddedArenaStore::LastByRank() {
    return FirstOf(LoadIds("SELECT id FROM arena ORDER BY rank DESC LIMIT 1"));
}

CloudListReply EmbeddedArenaStore::AtRank(int64_t rank) {
    return LoadIds("SELECT id FROM arena WHERE rank = ? ORDER BY id", rank);
}

// ---- own-record writes ------------------------------------------------------------------------

bool EmbeddedArenaStore::InsertLocked(const PlayerArenaData& record, int64_t rank) {
    Stmt s(db_,
           "INSERT INTO arena(id, rank, fighting_time, fight_id, level, nick_name) "
           "VALUES(?, ?, 0, 0, ?, ?)");
    s.Bind(1, record.id).Bind(2, rank).Bind(3, record.level).Bind(4, record.nickName);
    if (s.Step() != SQLITE_DONE) return false;
    for (const auto& [key, cell] : record.characterDatas) {
        Stmt c(db_, "INSERT OR REPLACE INTO arena_cell VALUES(?, ?, ?, ?, ?, ?, ?)");
        c.Bind(1, record.id).Bind(2, key).Bind(3, cell.id).Bind(4, cell.level);
        c.Bind(5, cell.statData.atk).Bind(6, cell.statData.hp).Bind(7, cell.statData.cri);
        if (c.Step() != SQLITE_DONE) return false;
    }
    return true;
}

CloudWriteReply EmbeddedArenaStore::WriteProfile(const std::string& id, int level,
                                                 const std::string& nickName) {
    {
        std::lock_guard lock(mutex_);
        if (!Begin()) return {CloudStatus::Failed, Error()};
        Stmt s(db_, "UPDATE arena SET level = ?, nick_name = ? WHERE id = ?");
        s.Bind(1, level).Bind(2, nickName).Bind(3, id);
        if (s.Step() != SQLITE_DONE) {
            std::string why = Error();
            Rollback();
            return {CloudStatus::Failed, why};
        }
        bool found = sqlite3_changes(db_) > 0;
        if (!Commit()) return {CloudStatus::Failed, Error()};
        if (!found) return {CloudStatus::NotFound, {}};
    }
    Notify({id});
    return {CloudStatus::Ok, {}};
}

CloudWriteReply EmbeddedArenaStore::WriteCell(const std::string& id,
                                              const Character::ArenaData& cell) {
    {
        std::lock_guard lock(mutex_);
        if (!Begin()) return {CloudStatus::Failed, Error()};
        Stmt exists(db_, "SELECT 1 FROM arena WHERE id = ?");
        exists.Bind(1, id);
        if (exists.Step() != SQLITE_ROW) {
            Rollback();
            return {CloudStatus::NotFound, {}};
        }
        Stmt c(db_, "INSERT OR REPLACE INTO arena_cell VALUES(?, ?, ?, ?, ?, ?, ?)");
        c.Bind(1, id).Bind(2, cell.key).Bind(3, cell.id).Bind(4, cell.level);
        c.Bind(5, cell.statData.atk).Bind(6, cell.statData.hp).Bind(7, cell.statData.cri);
        if (c.Step() != SQLITE_DONE) {
            std::string why = Error();
            Rollback();
            return {CloudStatus::Failed, why};
        }
        if (!Commit()) return {CloudStatus::Failed, Error()};
    }
    Notify({id});
    return {CloudStatus::Ok, {}};
}

CloudWriteReply EmbeddedArenaStore::RemoveCell(const std::string& id, const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        if (!Begin()) return {CloudStatus::Failed, Error()};
        Stmt c(db_, "DELETE FROM arena_cell WHERE arena_id = ? AND key = ?");
        c.Bind(1, id).Bind(2, key);
        if (c.Step() != SQLITE_DONE) {
            std::string why = Error();
            Rollback();
            return {CloudStatus::Failed, why};
        }
        if (!Commit()) return {CloudStatus::Failed, Error()};
    }
    Notify({id});
    return {CloudStatus::Ok, {}};
}

CloudWriteReply EmbeddedArenaStore::WriteBot(const PlayerArenaData& bot) {
    {
        std::lock_guard lock(mutex_);
        if (!Begin()) return {CloudStatus::Failed, Error()};
        Stmt clash(db_, "SELECT 1 FROM arena WHERE rank = ? AND id <> ?");
        clash.Bind(1, bot.rank).Bind(2, bot.id);
        if (bot.rank < 1 || clash.Step() == SQLITE_ROW) {
            Rollback();
            return {CloudStatus::Refused, "rank " + std::to_string(bot.rank) + " is taken"};
        }
        Stmt del(db_, "DELETE FROM arena WHERE id = ?");
        del.Bind(1, bot.id);
        if (del.Step() != SQLITE_DONE || !InsertLocked(bot, bot.rank)) {
            std::string why = Error();
            Rollback();
            return {CloudStatus::Failed, why};
        }
        if (!Commit()) return {CloudStatus::Failed, Error()};
    }
    Notify({bot.id});
    return {CloudStatus::Ok, {}};
}

// ---- fights -----------------------------------------------------------------------------------

CloudRecordReply EmbeddedArenaStore::Enter(const PlayerArenaData& record) {
    if (record.id.empty()) return {CloudStatus::Refused, std::nullopt, "a record without id"};
    std::optional<PlayerArenaData> stored;
    bool inserted = false;
    {
        std::lock_guard lock(mutex_);
        if (!Begin()) return {CloudStatus::Failed, std::nullopt, Error()};
        stored = LoadLocked(record.id);
        if (!stored) {
            // The next free rank is taken inside the same transaction as the insert, so two
            // first entries never share one.
            Stmt last(db_, "SELECT coalesce(max(rank), 0) FROM arena");
            int64_t rank = last.Step() == SQLITE_ROW ? last.Int(0) + 1 : 1;
            if (!InsertLocked(record, rank)) {
                std::string why = Error();
                Rollback();
                return {CloudStatus::Failed, std::nullopt, why};
            }
            stored = LoadLocked(record.id);
            inserted = true;
        }
        if (!Commit()) return {CloudStatus::Failed, std::nullopt, Error()};
    }
    if (inserted) Notify({record.id});
    return {CloudStatus::Ok, std::move(stored), {}};
}

CloudClaimReply EmbeddedArenaStore::ClaimFight(const std::string& playerId,
                                               const std::string& enemyId, int lockSeconds) {
    CloudClaimReply out;
    if (playerId.empty() || enemyId.empty() || playerId == enemyId) {
        out.status = CloudStatus::Refused;
        out.error = "a fight needs two participants";
        return out;
    }
    {
        std::lock_guard lock(mutex_);
        if (!Begin()) {
            out.error = Error();
            return out;
        }
        int64_t now = clock_();
        auto player = LoadLocked(playerId);
        auto enemy = LoadLocked(enemyId);
        if (!player || !enemy) {
            Rollback();
            out.status = CloudStatus::NotFound;
            return out;
        }
        if (LockLive(player->fightingTime, now, lockSeconds) ||
            LockLive(enemy->fightingTime, now, lockSeconds)) {
            Rollback();
            out.status = CloudStatus::Refused;
            out.error = "already fighting";
            return out;
        }
        int64_t fightId = 0;
        {
            Stmt next(db_,
                      "UPDATE arena_meta SET value = value + 1 WHERE name = 'next_fight' "
                      "RETURNING value - 1");
            if (next.Step() == SQLITE_ROW) fightId = next.Int(0);
        }
        Stmt set(db_, "UPDATE arena SET fighting_time = ?, fight_id = ? WHERE id IN (?, ?)");
        set.Bind(1, now).Bind(2, fightId).Bind(3, playerId).Bind(4, enemyId);
        if (fightId == 0 || set.Step() != SQLITE_DONE || !Commit()) {
            out.error = Error();
            Rollback();
            return out;
        }
        player->fightingTime = enemy->fightingTime = now;
        out = {CloudStatus::Ok, fightId, now, std::move(player), std::move(enemy), {}};
    }
    Notify({playerId, enemyId});
    return out;
}

CloudFinishReply EmbeddedArenaStore::FinishFight(int64_t fightId, const std::string& playerId,
                                                 const std::string& enemyId, bool playerWin,
                                                 int lockSeconds) {
    CloudFinishReply out;
    std::vector<std::string> changed;
    {
        std::lock_guard lock(mutex_);
        if (!Begin()) {
            out.error = Error();
            return out;
        }
        int64_t now = clock_();
        int64_t playerFight = 0, enemyFight = 0;
        auto player = LoadLocked(playerId, &playerFight);
        auto enemy = LoadLocked(enemyId, &enemyFight);
        if (!player || !enemy) {
            Rollback();
            out.status = CloudStatus::NotFound;
            return out;
        }
        // Both records must still carry this fight: a finished, expired and re-claimed, or
        // foreign fight changes nothing.
        if (fightId < 1 || playerFight != fightId || enemyFight != fightId ||
            !LockLive(player->fightingTime, now, lockSeconds)) {
            Rollback();
            out.status = CloudStatus::Refused;
            out.error = "not this fight, or too late";
            return out;
        }
        int64_t playerRank = player->rank, enemyRank = enemy->rank;
        bool exchange = playerWin && enemyRank < playerRank;
        bool ok = true;
        if (exchange) {
            // The rank index is unique: park the player's rank while the two trade.
            ok = SetRankLocked(playerId, -1) && SetRankLocked(enemyId, playerRank) &&
                 SetRankLocked(playerId, enemyRank);
            std::swap(playerRank, enemyRank);
        }
        Stmt clear(db_, "UPDATE arena SET fighting_time = 0, fight_id = 0 WHERE id = ?");
        clear.Bind(1, playerId);
        if (!ok || clear.Step() != SQLITE_DONE || !Commit()) {
            out.error = Error();
            Rollback();
            return out;
        }
        out = {CloudStatus::Ok, exchange, playerRank, enemyRank, {}};
        changed = exchange ? std::vector<std::string>{playerId, enemyId}
                           : std::vector<std::string>{playerId};
    }
    Notify(changed);
    return out;
}

bool EmbeddedArenaStore::SetRankLocked(const std::string& id, int64_t rank) {
    Stmt s(db_, "UPDATE arena SET rank = ? WHERE id = ?");
    s.Bind(1, rank).Bind(2, id);
    return s.Step() == SQLITE_DONE;
}

// ---- listeners --------------------------------------------------------------------------------

int64_t EmbeddedArenaStore::Listen(const std::string& id, Listener listener) {
    if (id.empty() || !listener) return 0;
    int64_t token;
    {
        std::lock_guard lock(listenMutex_);
        token = nextToken_++;
        listeners_[token] = {id, listener};
    }
    CloudRecordReply now = Read(id);
    if (now.record) listener(*now.record);
    return token;
}

void EmbeddedArenaStore::Unlisten(int64_t token) {
    std::lock_guard lock(listenMutex_);
    listeners_.erase(token);
}

void EmbeddedArenaStore::Notify(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        std::vector<Listener> calls;
        {
            std::lock_guard lock(listenMutex_);
            for (const auto& [token, entry] : listeners_)
                if (entry.first == id) calls.push_back(entry.second);
        }
        if (calls.empty()) continue;
        CloudRecordReply r = Read(id);
        if (!r.record) continue;
        for (const Listener& call : calls) call(*r.record);
    }
}

}  // namespace vosk
