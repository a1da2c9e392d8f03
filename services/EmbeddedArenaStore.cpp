// Sections: statements - opening - kept finishes - identity - reads - own-record writes -
// fights - listeners.
#include "services/EmbeddedArenaStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/Log.h"

namespace vosk {

// ---- statements -------------------------------------------------------------------------------

namespace {

/// The side file of kept finishes is ours alone and its transactions tiny.
constexpr int kPendingBusyMs = 2000;

// Extended result codes keep the primary code in the low byte, so the mask folds them together:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusyCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// One row per fight, keyed by its id. KeepLocked inserts without naming columns, so the column
// order here and its bind order must change together.
constexpr const char* kPendingSchema =
    "CREATE TABLE IF NOT EXISTS finish(fight_id INTEGER PRIMARY KEY, player_id TEXT NOT NULL, "
    "enemy_id TEXT NOT NULL, win INTEGER NOT NULL, lock_seconds INTEGER NOT NULL, "
    "ended_at INTEGER NOT NULL)";

/// One prepared statement, finalised on scope exit.
class Stmt {
public:
    // A statement that fails to prepare stays null: Bind then does nothing and Step answers
    // SQLITE_ERROR, so callers need to check only the result of Step.
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    ~Stmt() { sqlite3_finalize(st_); }
    // A copy would finalise the same handle twice.
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    explicit operator bool() const { return st_ != nullptr; }
    // Parameters count from 1, while the columns of Int and Text count from 0. SQLite takes
    // bindings only before the first step or after a reset.
    Stmt& Bind(int i, int64_t v) {
        if (st_) sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    Stmt& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary string may be
        // bound.
        if (st_) sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    /// Ready to be bound and stepped again.
    void Reset() {
        if (st_) {
            // A reset alone keeps the old bindings; clearing them turns a forgotten Bind into NULL
            // instead of the previous record's value.
            sqlite3_reset(st_);
            sqlite3_clear_bindings(st_);
        }
    }
    /// SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return st_ ? sqlite3_step(st_) : SQLITE_ERROR; }
    // Int and Text have a meaning only while the last Step gave SQLITE_ROW.
    int64_t Int(int col) const { return sqlite3_column_int64(st_, col); }
    std::string Text(int col) const {
        // A NULL column gives a null pointer, from which a std::string must not be built; it is
        // read as an empty string.
        const unsigned char* t = sqlite3_column_text(st_, col);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// Run at every opening, so each statement must be harmless when repeated: OR IGNORE keeps the
// fight counter where it stood. Fight ids start at 1, which leaves 0 to mean no fight. The unique
// rank index is why ranks cannot be swapped by two plain updates, and the cascade is what removes
// a record's cells along with it.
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

// RowToRecord and RecordReader read these columns by position; a column added in the middle shifts
// them all.
constexpr const char* kSelectRecord =
    "SELECT id, rank, fighting_time, fight_id, level, nick_name FROM arena";

// Leaves out column 3, the fight id, which the record does not carry; RecordReader hands it out
// separately. The cells are not filled here.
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
    // The joined text is a temporary, which is enough because SQLite keeps its own copy of a
    // prepared statement's text.
    explicit RecordReader(sqlite3* db)
        : record_(db, (std::string(kSelectRecord) + " WHERE id = ?").c_str()),
          cells_(db, "SELECT key, kind, level, atk, hp, cri FROM arena_cell WHERE arena_id = ?") {}

    // Both statements may still stand on a row of the previous call, so each is reset before it is
    // bound. No value comes back when the id has no row, and also when the step fails. `fightId`
    // may be null and is written only when the record is found.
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

// Seconds since the epoch moved to UTC+9: epoch second 0 gives 32400. Stamps are stored with this
// offset and LockLive rejects stamps later than now, so a clock passed to the constructor must
// count from the same base as the stamps already in the file.
int64_t SystemStandardTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + 9 * 3600;
}

}  // namespace

// ---- opening ----------------------------------------------------------------------------------

EmbeddedArenaStore::EmbeddedArenaStore(const std::string& path, std::vector<PlayerArenaData> bots,
                                       Clock clock, ArenaStoreOptions options)
    : path_(path),
      bots_(std::move(bots)),
      options_(options),
      clock_(clock ? std::move(clock) : Clock(SystemStandardTime)),
      localUser_{"local_player", "Survivor"} {
    // A failed opening is not reported from here: it stays in openError_, and the next call that
    // needs the store tries again.
    if (!options_.openOnFirstCall) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> changed;  // nobody listens yet
        if (OpenLocked()) DrainLocked(changed);
    }
}

// Called with mutex_ held, at the head of every read and write. Opening, schema and first seeding
// either all succeed or the handle is closed again, so a non-null db_ means a usable store and the
// next call can start afresh.
bool EmbeddedArenaStore::OpenLocked() {
    if (db_) return true;
    openError_.clear();
    lastBusy_ = false;
    // NOMUTEX switches off SQLite's own locking of the connection; mutex_ is what keeps two
    // threads from using db_ at once.
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it holds the detailed
        // message; without one only the code's general text is left.
        openError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    } else {
        // Installed before the first statement, so that the set-up itself can wait for another
        // program.
        sqlite3_busy_handler(db_, OnBusy, this);
        // A commit is in the log before it returns; the log is folded in later. A killed game
        // keeps every committed fight.
        if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") ||
            !Exec("PRAGMA foreign_keys=ON") || !Begin()) {
            openError_ = Error();
        } else if (!Exec(kSchema)) {
            // The message is read before the rollback, which would replace it.
            openError_ = Error();
            Rollback();
        } else {
            Stmt count(db_, "SELECT count(*) FROM arena");
            // Begin already holds the write lock, so of two programs opening a new file together
            // only one finds it empty and seeds it. A file with even one record is never seeded
            // again.
            bool fresh = count.Step() == SQLITE_ROW && count.Int(0) == 0;
            if (fresh)
                for (const PlayerArenaData& bot : bots_)
                    if (!InsertLocked(bot, bot.rank))
                        engine::Debug::LogError("arena store: bot " + bot.id +
                                                " not seeded: " + Error());
            if (!Commit()) openError_ = Error();
        }
    }
    if (!openError_.empty()) {
        // Said once per cause: a store that stays busy is tried again at every call. A held
        // file is another program's moment, not a fault of ours.
        if (openError_ != loggedOpenError_ && lastBusy_)
            engine::Debug::LogWarning("arena store: " + path_ + " is held by another program (" +
                                      openError_ + "); tried again at the next call");
        else if (openError_ != loggedOpenError_)
            engine::Debug::LogError("arena store: cannot use " + path_ + ": " + openError_);
        loggedOpenError_ = openError_;
        // A handle from a failed opening must be closed too; closing null does nothing.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    if (!loggedOpenError_.empty()) engine::Debug::Log("arena store: " + path_ + " is open again");
    loggedOpenError_.clear();
    // Loading only fills pending_; DrainLocked applies the finishes when the constructor or the
    // next write calls it.
    busy_ = false;
    // Finishes kept by an earlier game (or before a restart): applied before the next write.
    LoadPendingLocked();
    return true;
}

// Finishes still pending are not applied here. Those that reached the side file are loaded again
// at the next opening; those held in memory only are lost.
EmbeddedArenaStore::~EmbeddedArenaStore() {
    if (db_) sqlite3_close_v2(db_);
    if (pendingDb_) sqlite3_close_v2(pendingDb_);
}

std::string EmbeddedArenaStore::openError() const {
    std::lock_guard lock(mutex_);
    return openError_;
}

size_t EmbeddedArenaStore::pendingFinishes() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

// busy_ is raised by every lock wait and lowered once a transaction begins or the store opens, so
// the player is told of a held file only while that is the latest known trouble.
const char* EmbeddedArenaStore::TroubleTextKey() const {
    return busy_ ? "arena_store_busy" : CloudBackend::TroubleTextKey();
}

// SQLite calls this while a lock is held elsewhere, with the number of earlier calls for the same
// wait. Returning 0 gives up and the statement fails as busy; 1 tries again. The pauses grow from
// 1 ms to 20 ms: the first twenty add up to 210 ms, the rest are 20 ms each. The limit is measured
// by elapsed time, so slow pauses cannot stretch it far. mutex_ is held all the while, so other
// callers of the store wait as well.
int EmbeddedArenaStore::OnBusy(void* self, int count) {
    auto* store = static_cast<EmbeddedArenaStore*>(self);
    using namespace std::chrono;
    const auto now = steady_clock::now();
    if (count == 0) store->busySince_ = now;
    store->busy_ = true;
    if (now - store->busySince_ >= milliseconds(store->options_.busyMs)) return 0;
    std::this_thread::sleep_for(milliseconds(std::min(count + 1, 20)));
    return 1;
}

// lastBusy_ tells whether the latest failure was a lock. A success leaves it as it was, so code
// that wants to test it must clear it first.
bool EmbeddedArenaStore::Exec(const char* sql) {
    if (!db_) return false;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Some lock waits fail without the busy handler (a journal-mode change among them).
        lastBusy_ = IsBusyCode(rc);
        if (lastBusy_) busy_ = true;
    }
    return rc == SQLITE_OK;
}
bool EmbeddedArenaStore::Begin() {
    // IMMEDIATE takes the write lock at once, so the waiting happens here. A plain BEGIN would
    // read first and ask for the lock at the first write, where SQLite may refuse without calling
    // the busy handler.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    busy_ = false;
    return true;
}
// A commit that fails as busy leaves the transaction open, which would make the next Begin fail;
// hence the rollback. After false, nothing of the transaction remains.
bool EmbeddedArenaStore::Commit() {
    if (Exec("COMMIT")) return true;
    Rollback();
    return false;
}
void EmbeddedArenaStore::Rollback() {
    // Autocommit is off only inside a transaction, so a second rollback, as after a failed Commit,
    // does nothing.
    if (db_ && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
}
// SQLite's message belongs to the latest call on the connection, so it has to be fetched before
// any other statement runs.
std::string EmbeddedArenaStore::Error() const {
    return db_ ? sqlite3_errmsg(db_) : (openError_.empty() ? "store not open" : openError_);
}

bool EmbeddedArenaStore::LockLive(int64_t stamp, int64_t now, int lockSeconds) {
    // A stamp of 0 is no lock, and one from the future does not count. With 60 lock seconds, a
    // stamp of 1000 is live at 1059 and over at 1060.
    return stamp >= 1 && stamp <= now && now - stamp < lockSeconds;
}

// ---- kept finishes ----------------------------------------------------------------------------

bool EmbeddedArenaStore::PendingFileLocked() {
    // Opened at the first need and kept open. It is a database of its own because a finish is kept
    // exactly when the main file is locked by someone else.
    if (pendingDb_) return true;
    // These paths name no plain file to put a side file next to; such a store keeps finishes in
    // memory only.
    if (path_.empty() || path_ == ":memory:" || path_.rfind("file:", 0) == 0) return false;
    const std::string file = path_ + "-pending";
    if (sqlite3_open_v2(file.c_str(), &pendingDb_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK ||
        sqlite3_busy_timeout(pendingDb_, kPendingBusyMs) != SQLITE_OK ||
        sqlite3_exec(pendingDb_, kPendingSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        engine::Debug::LogError("arena store: cannot keep finishes in " + file + ": " +
                                (pendingDb_ ? sqlite3_errmsg(pendingDb_) : "out of memory"));
        sqlite3_close_v2(pendingDb_);
        pendingDb_ = nullptr;
        return false;
    }
    return true;
}

void EmbeddedArenaStore::LoadPendingLocked() {
    // The existence check keeps an ordinary opening from creating an empty side file.
    if (!pendingDb_ && (path_.empty() || !std::filesystem::exists(path_ + "-pending"))) return;
    if (!PendingFileLocked()) return;
    // Ids grow with each claim, so this order applies the fights as they were claimed; each
    // exchange starts from the ranks the earlier ones left.
    Stmt s(pendingDb_,
           "SELECT fight_id, player_id, enemy_id, win, lock_seconds, ended_at FROM finish "
           "ORDER BY fight_id");
    while (s.Step() == SQLITE_ROW) {
        PendingFinish f{s.Int(0), s.Text(1), s.Text(2), s.Int(3) != 0, static_cast<int>(s.Int(4)),
                        s.Int(5)};
        // A finish kept during this run is in pending_ and in the side file alike, and must not be
        // queued twice.
        bool known = std::any_of(pending_.begin(), pending_.end(),
                                 [&](const PendingFinish& p) { return p.fightId == f.fightId; });
        if (!known) pending_.push_back(std::move(f));
    }
}

// Memory comes first, so a side file that cannot be written still leaves the finish to be applied
// in this run.
void EmbeddedArenaStore::KeepLocked(const PendingFinish& f) {
    pending_.push_back(f);
    // Kept on disk too, so a game closed before the store is free still counts the fight.
    if (!PendingFileLocked()) return;
    Stmt s(pendingDb_, "INSERT OR REPLACE INTO finish VALUES(?, ?, ?, ?, ?, ?)");
    s.Bind(1, f.fightId).Bind(2, f.playerId).Bind(3, f.enemyId);
    s.Bind(4, int64_t{f.playerWin}).Bind(5, int64_t{f.lockSeconds}).Bind(6, f.endedAt);
    if (s.Step() != SQLITE_DONE)
        engine::Debug::LogError("arena store: finish of fight " + std::to_string(f.fightId) +
                                " kept in memory only: " + sqlite3_errmsg(pendingDb_));
}

void EmbeddedArenaStore::DropPendingLocked(int64_t fightId) {
    if (!pendingDb_) return;
    Stmt s(pendingDb_, "DELETE FROM finish WHERE fight_id = ?");
    s.Bind(1, fightId);
    // Left behind, it is refused when tried again (the fight id is gone), so it never counts
    // twice.
    if (s.Step() != SQLITE_DONE)
        engine::Debug::LogWarning("arena store: applied finish " + std::to_string(fightId) +
                                  " stays in the side file: " + sqlite3_errmsg(pendingDb_));
}

// Applies all kept finishes in one transaction of its own, so the caller must not have one open.
// On false everything stays pending for the next try. A finish that is refused or whose
// participant is gone is dropped like an applied one, since trying again would not change the
// answer.
bool EmbeddedArenaStore::DrainLocked(std::vector<std::string>& changed) {
    if (pending_.empty()) return true;
    if (!Begin()) return false;
    std::vector<std::string> ids;
    for (const PendingFinish& f : pending_) {
        // Judged by the time the finish came, not by the time it is applied. A fight claimed at
        // 1000 with 60 lock seconds, ended at 1050 and drained at 1300, still counts: 50 is below
        // 60.
        CloudFinishReply r = FinishLocked(f, f.endedAt, ids);
        if (r.status == CloudStatus::Failed) {
            Rollback();
            return false;
        }
        engine::Debug::Log("arena store: kept finish of fight " + std::to_string(f.fightId) +
                           (r.status == CloudStatus::Ok
                                ? (r.exchanged ? " applied, ranks exchanged" : " applied")
                                : " dropped: " + r.error));
    }
    if (!Commit()) return false;
    // Removed only after the commit. The other way round, a crash in between would lose the
    // finish.
    for (const PendingFinish& f : pending_) DropPendingLocked(f.fightId);
    pending_.clear();
    // Reported only now, so a drain that was rolled back announces no change.
    changed.insert(changed.end(), ids.begin(), ids.end());
    return true;
}

// ---- identity ---------------------------------------------------------------------------------

void EmbeddedArenaStore::SetLocalUser(CloudUser user) {
    std::lock_guard lock(mutex_);
    localUser_ = std::move(user);
}

// The auth code is ignored: the embedded store has one user, set by SetLocalUser, and signing in
// cannot fail.
std::optional<CloudUser> EmbeddedArenaStore::SignIn(const std::string&) {
    std::lock_guard lock(mutex_);
    return localUser_;
}

void EmbeddedArenaStore::SignOut() {}

int64_t EmbeddedArenaStore::Now() {
    // The same clock stamps the claims, so a caller can compare this value with a record's
    // fightingTime.
    return clock_();
}

// ---- reads ------------------------------------------------------------------------------------

std::optional<PlayerArenaData> EmbeddedArenaStore::LoadLocked(const std::string& id,
                                                              int64_t* fightId) {
    // Needs an open db_ and prepares two statements per call, which is fine for the one or two
    // records of a fight; lists share one reader instead.
    return RecordReader(db_).Load(id, fightId);
}

// `sql` must give the id in column 0 and take at most one parameter. It takes mutex_ itself, so it
// must be called with the mutex free. Reads do not apply kept finishes, so a list may show the
// ranks from before them.
CloudListReply EmbeddedArenaStore::LoadIds(const char* sql, const Param& param) {
    std::lock_guard lock(mutex_);
    // One read transaction, so every record and its cells are of one moment.
    if (!OpenLocked() || !Exec("BEGIN")) return {CloudStatus::Failed, {}, Error()};
    // The ids are collected first and the records loaded in that order, which keeps the sorting of
    // `sql`.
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
    // Nothing was written; this only ends the read transaction, so its result does not matter.
    Exec("COMMIT");
    return out;
}

namespace {
// Turns an empty list into NotFound, so a missing record can be told from a failed read.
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
    // SQLite takes a negative LIMIT as no limit at all, so it is raised to 0, which gives an empty
    // list.
    return LoadIds("SELECT id FROM arena ORDER BY rank LIMIT ?", int64_t{limit < 0 ? 0 : limit});
}

CloudRecordReply EmbeddedArenaStore::LastByRank() {
    return FirstOf(LoadIds("SELECT id FROM arena ORDER BY rank DESC LIMIT 1"));
}

CloudListReply EmbeddedArenaStore::AtRank(int64_t rank) {
    // The unique index allows one record per rank, so the list holds one entry or none.
    return LoadIds("SELECT id FROM arena WHERE rank = ? ORDER BY id", rank);
}

// ---- own-record writes ------------------------------------------------------------------------

bool EmbeddedArenaStore::InsertLocked(const PlayerArenaData& record, int64_t rank) {
    // Lock and fight id start at 0 whatever `record` carries, and its own rank is ignored in
    // favour of `rank`. A taken id or rank makes the insert fail.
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

// The order matters: opening loads the kept finishes, draining commits them, and only then does
// the caller's transaction begin. After true the caller must commit or roll back. `changed` can be
// filled even when the answer is false, because the drain may have succeeded before Begin failed;
// callers therefore notify in both cases.
bool EmbeddedArenaStore::StartWriteLocked(std::vector<std::string>& changed) {
    return OpenLocked() && DrainLocked(changed) && Begin();
}

CloudWriteReply EmbeddedArenaStore::WriteProfile(const std::string& id, int level,
                                                 const std::string& nickName) {
    std::vector<std::string> changed;
    CloudWriteReply out{CloudStatus::Ok, {}};
    {
        std::lock_guard lock(mutex_);
        if (!StartWriteLocked(changed)) {
            out = {CloudStatus::Failed, Error()};
        } else {
            Stmt s(db_, "UPDATE arena SET level = ?, nick_name = ? WHERE id = ?");
            s.Bind(1, level).Bind(2, nickName).Bind(3, id);
            if (s.Step() != SQLITE_DONE) {
                out = {CloudStatus::Failed, Error()};
                Rollback();
            } else {
                // SQLite counts the rows matched, even when the new values equal the old, so 0
                // means that the id does not exist.
                bool found = sqlite3_changes(db_) > 0;
                if (!Commit())
                    out = {CloudStatus::Failed, Error()};
                else if (!found)
                    out = {CloudStatus::NotFound, {}};
                else
                    changed.push_back(id);
            }
        }
    }
    // Outside the block, since Notify reads the records again and that needs mutex_.
    Notify(changed);
    return out;
}

// Runs `body` inside an open transaction and ends it by the status returned: Ok commits, anything
// else rolls back. The body must not commit by itself, and it may write several rows that then
// stand or fall together.
template <class Body>
CloudWriteReply EmbeddedArenaStore::WriteOne(const std::string& id, Body body) {
    std::vector<std::string> changed;
    CloudWriteReply out{CloudStatus::Ok, {}};
    {
        std::lock_guard lock(mutex_);
        if (!StartWriteLocked(changed)) {
            out = {CloudStatus::Failed, Error()};
        } else {
            out = body();  // a failure's message is read before the rollback can clear it
            if (out.status != CloudStatus::Ok)
                Rollback();
            else if (!Commit())
                out = {CloudStatus::Failed, Error()};
            else
                changed.push_back(id);
        }
    }
    Notify(changed);
    return out;
}

CloudWriteReply EmbeddedArenaStore::WriteCell(const std::string& id,
                                              const Character::ArenaData& cell) {
    return WriteOne(id, [&]() -> CloudWriteReply {
        // Without this check a missing record would show up as a failed foreign key, and the
        // caller would get Failed instead of NotFound.
        Stmt exists(db_, "SELECT 1 FROM arena WHERE id = ?");
        exists.Bind(1, id);
        if (exists.Step() != SQLITE_ROW) return {CloudStatus::NotFound, {}};
        Stmt c(db_, "INSERT OR REPLACE INTO arena_cell VALUES(?, ?, ?, ?, ?, ?, ?)");
        c.Bind(1, id).Bind(2, cell.key).Bind(3, cell.id).Bind(4, cell.level);
        c.Bind(5, cell.statData.atk).Bind(6, cell.statData.hp).Bind(7, cell.statData.cri);
        if (c.Step() != SQLITE_DONE) return {CloudStatus::Failed, Error()};
        return {CloudStatus::Ok, {}};
    });
}

// Removing a cell that is not there is Ok too, and listeners still hear of it.
CloudWriteReply EmbeddedArenaStore::RemoveCell(const std::string& id, const std::string& key) {
    return WriteOne(id, [&]() -> CloudWriteReply {
        Stmt c(db_, "DELETE FROM arena_cell WHERE arena_id = ? AND key = ?");
        c.Bind(1, id).Bind(2, key);
        if (c.Step() != SQLITE_DONE) return {CloudStatus::Failed, Error()};
        return {CloudStatus::Ok, {}};
    });
}

CloudWriteReply EmbeddedArenaStore::WriteBot(const PlayerArenaData& bot) {
    return WriteOne(bot.id, [&]() -> CloudWriteReply {
        // The bot's own row is left out, so a bot at rank 5 can be written again at rank 5.
        Stmt clash(db_, "SELECT 1 FROM arena WHERE rank = ? AND id <> ?");
        clash.Bind(1, bot.rank).Bind(2, bot.id);
        if (bot.rank < 1 || clash.Step() == SQLITE_ROW)
            return {CloudStatus::Refused, "rank " + std::to_string(bot.rank) + " is taken"};
        // Deleting the row also drops its old cells through the cascade, so cells missing from the
        // new data do not linger. The fresh row carries no fight id, so a fight running against
        // this bot is refused at its finish.
        Stmt del(db_, "DELETE FROM arena WHERE id = ?");
        del.Bind(1, bot.id);
        if (del.Step() != SQLITE_DONE || !InsertLocked(bot, bot.rank))
            return {CloudStatus::Failed, Error()};
        return {CloudStatus::Ok, {}};
    });
}

// ---- fights -----------------------------------------------------------------------------------

CloudRecordReply EmbeddedArenaStore::Enter(const PlayerArenaData& record) {
    // Enter returns the stored record when there is one and then ignores the level, name and cells
    // passed in; only a first entry writes them.
    if (record.id.empty()) return {CloudStatus::Refused, std::nullopt, "a record without id"};
    std::vector<std::string> changed;
    CloudRecordReply out{CloudStatus::Ok, std::nullopt, {}};
    {
        std::lock_guard lock(mutex_);
        if (!StartWriteLocked(changed)) {
            out = {CloudStatus::Failed, std::nullopt, Error()};
        } else {
            std::optional<PlayerArenaData> stored = LoadLocked(record.id);
            bool inserted = false;
            if (!stored) {
                // The next free rank is taken inside the same transaction as the insert, so two
                // first entries never share one.
                Stmt last(db_, "SELECT coalesce(max(rank), 0) FROM arena");
                // One behind the last: with 40 as the highest rank the newcomer gets 41, and in an
                // empty table 1.
                int64_t rank = last.Step() == SQLITE_ROW ? last.Int(0) + 1 : 1;
                if (InsertLocked(record, rank)) {
                    // Read back so that the reply shows what was stored, with the rank given here
                    // and not the one the caller sent.
                    stored = LoadLocked(record.id);
                    inserted = true;
                }
            }
            if (!stored) {
                out = {CloudStatus::Failed, std::nullopt, Error()};
                Rollback();
            } else if (!Commit()) {
                out = {CloudStatus::Failed, std::nullopt, Error()};
            } else {
                out.record = std::move(stored);
                // Finding an existing record changes nothing, so its listeners are not called.
                if (inserted) changed.push_back(record.id);
            }
        }
    }
    Notify(changed);
    return out;
}

// Checks and locks both records in one transaction, so of two claims on the same enemy the later
// one sees the stamp of the first and is refused. An expired lock does not stand in the way: its
// fight id is overwritten, which makes the old fight's finish fail.
CloudClaimReply EmbeddedArenaStore::ClaimFight(const std::string& playerId,
                                               const std::string& enemyId, int lockSeconds) {
    CloudClaimReply out;
    if (playerId.empty() || enemyId.empty() || playerId == enemyId) {
        out.status = CloudStatus::Refused;
        out.error = "a fight needs two participants";
        return out;
    }
    std::vector<std::string> changed;
    {
        std::lock_guard lock(mutex_);
        // Kept finishes go first: a new claim must not take a record away from a fight that
        // is still to be counted.
        if (!StartWriteLocked(changed)) {
            out.error = Error();
        } else {
            // Read after any wait for the file, so the lock time starts at the grant and not at
            // the request.
            int64_t now = clock_();
            auto player = LoadLocked(playerId);
            auto enemy = LoadLocked(enemyId);
            int64_t fightId = 0;
            if (!player || !enemy) {
                Rollback();
                out.status = CloudStatus::NotFound;
            } else if (LockLive(player->fightingTime, now, lockSeconds) ||
                       LockLive(enemy->fightingTime, now, lockSeconds)) {
                Rollback();
                out.status = CloudStatus::Refused;
                out.error = "already fighting";
            } else {
                {
                    // Takes the number and moves the counter on in one statement: a value of 7
                    // becomes 8 and 7 is returned. The inner block finalises the statement before
                    // the commit, because SQLite refuses to commit while a writing statement is
                    // still unfinished.
                    Stmt next(db_,
                              "UPDATE arena_meta SET value = value + 1 WHERE name = 'next_fight' "
                              "RETURNING value - 1");
                    if (next.Step() == SQLITE_ROW) fightId = next.Int(0);
                }
                Stmt set(db_,
                         "UPDATE arena SET fighting_time = ?, fight_id = ? WHERE id IN (?, ?)");
                set.Bind(1, now).Bind(2, fightId).Bind(3, playerId).Bind(4, enemyId);
                // An id of 0 means that the counter gave no row; a fight without an id could never
                // be finished.
                if (fightId == 0 || set.Step() != SQLITE_DONE || !Commit()) {
                    out.error = Error();
                    Rollback();
                } else {
                    // Both copies were loaded before the update, so the new stamp is put on them
                    // by hand.
                    player->fightingTime = enemy->fightingTime = now;
                    out = {CloudStatus::Ok, fightId, now, std::move(player), std::move(enemy), {}};
                    changed.push_back(playerId);
                    changed.push_back(enemyId);
                }
            }
        }
    }
    Notify(changed);
    return out;
}

// Works inside the caller's transaction and neither commits nor rolls back; an Ok reply holds only
// once the caller has committed. `now` is the moment the fight ended, which for a kept finish lies
// in the past.
CloudFinishReply EmbeddedArenaStore::FinishLocked(const PendingFinish& f, int64_t now,
                                                  std::vector<std::string>& changed) {
    CloudFinishReply out;
    int64_t playerFight = 0, enemyFight = 0;
    auto player = LoadLocked(f.playerId, &playerFight);
    auto enemy = LoadLocked(f.enemyId, &enemyFight);
    if (!player || !enemy) {
        out.status = CloudStatus::NotFound;
        out.error = "a participant is gone";
        return out;
    }
    // Both records must still carry this fight: a finished, expired and re-claimed, or
    // foreign fight changes nothing.
    if (f.fightId < 1 || playerFight != f.fightId || enemyFight != f.fightId ||
        !LockLive(player->fightingTime, now, f.lockSeconds)) {
        out.status = CloudStatus::Refused;
        out.error = "not this fight, or too late";
        return out;
    }
    int64_t playerRank = player->rank, enemyRank = enemy->rank;
    // A smaller number is the better rank. A player at 12 who beats an enemy at 5 moves to 5 and
    // the enemy to 12; one at 5 who beats 12 keeps the place.
    bool exchange = f.playerWin && enemyRank < playerRank;
    bool ok = true;
    if (exchange) {
        // The rank index is unique: park the player's rank while the two trade.
        ok = SetRankLocked(f.playerId, -1) && SetRankLocked(f.enemyId, playerRank) &&
             SetRankLocked(f.playerId, enemyRank);
        std::swap(playerRank, enemyRank);
    }
    // Clearing the player's fight id is what keeps the same finish from counting twice. The
    // enemy's lock is left alone and runs out by its stamp.
    Stmt clear(db_, "UPDATE arena SET fighting_time = 0, fight_id = 0 WHERE id = ?");
    clear.Bind(1, f.playerId);
    if (!ok || clear.Step() != SQLITE_DONE) {
        out.error = Error();
        return out;
    }
    out = {CloudStatus::Ok, exchange, playerRank, enemyRank, {}};
    changed.push_back(f.playerId);
    // Without an exchange nothing in the enemy's record has changed.
    if (exchange) changed.push_back(f.enemyId);
    return out;
}

CloudFinishReply EmbeddedArenaStore::FinishFight(int64_t fightId, const std::string& playerId,
                                                 const std::string& enemyId, bool playerWin,
                                                 int lockSeconds) {
    CloudFinishReply out;
    std::vector<std::string> changed;
    {
        std::lock_guard lock(mutex_);
        // The end time is taken before any wait for the file, so a slow store does not push a
        // fight past its limit.
        const PendingFinish f{fightId, playerId, enemyId, playerWin, lockSeconds, clock_()};
        // Must come before StartWriteLocked, which could apply the kept finish and empty pending_;
        // the repeated call is then answered by what is already known.
        bool kept = std::any_of(pending_.begin(), pending_.end(),
                                [&](const PendingFinish& p) { return p.fightId == fightId; });
        // A busy failure from an earlier call would otherwise make any failure here look like a
        // lock.
        lastBusy_ = false;
        std::vector<std::string> ids;
        if (kept) {
            out.status = CloudStatus::Refused;
            out.error = "fight " + std::to_string(fightId) + " is finished already (kept)";
        } else if (!StartWriteLocked(changed)) {
            out.error = Error();
            // Only a held file is worth waiting for; other failures are reported at once. Real
            // fight ids start at 1, so 0 or less is not kept.
            if (lastBusy_ && fightId > 0) {
                // Another connection holds the file: the finish waits for it, as it came now.
                KeepLocked(f);
                out.delayed = true;
                engine::Debug::LogWarning("arena store: busy; the finish of fight " +
                                          std::to_string(fightId) + " is kept for later");
            }
        } else if (out = FinishLocked(f, f.endedAt, ids); out.status != CloudStatus::Ok) {
            Rollback();
        } else if (!Commit()) {
            bool busy = lastBusy_;
            out = {CloudStatus::Failed, false, 0, 0, Error()};
            // The failed commit was rolled back, so both records still carry the fight id and a
            // later drain can count it.
            if (busy) {
                KeepLocked(f);
                out.delayed = true;
            }
        } else {
            changed.insert(changed.end(), ids.begin(), ids.end());
        }
    }
    Notify(changed);
    return out;
}

bool EmbeddedArenaStore::SetRankLocked(const std::string& id, int64_t rank) {
    // Fails when another record holds the rank; an id without a row changes nothing and still
    // gives true.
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
        // Registered before the first read, so a change in between is not missed; the listener may
        // then hear the same state twice.
        token = nextToken_++;
        listeners_[token] = {id, listener};
    }
    CloudRecordReply now = Read(id);
    // The first delivery runs on the caller's thread with no lock held, before the token is
    // returned. A record that does not exist yet is simply not delivered.
    if (now.record) listener(*now.record);
    return token;
}

// A Notify that has already copied the callback can still call it once after this returns.
void EmbeddedArenaStore::Unlisten(int64_t token) {
    std::lock_guard lock(listenMutex_);
    listeners_.erase(token);
}

// Must be called without mutex_, which Read takes. Callbacks are copied under listenMutex_ and run
// after its release, so a listener may add or remove listeners itself.
void EmbeddedArenaStore::Notify(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        std::vector<Listener> calls;
        {
            std::lock_guard lock(listenMutex_);
            for (const auto& [token, entry] : listeners_)
                if (entry.first == id) calls.push_back(entry.second);
        }
        if (calls.empty()) continue;
        // Read once for all listeners of the id. It gives the record as it is now, which may
        // already be newer than the change being announced.
        CloudRecordReply r = Read(id);
        if (!r.record) continue;
        for (const Listener& call : calls) call(*r.record);
    }
}

}  // namespace vosk
