// Sections: store state and locking / opening and recovery / running statements / public API.
#include "platform/device/Prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/Application.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// --- Store state and locking ---------------------------------------------------------------

// The numbers are what the kind column holds on disk.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

enum Stmt { kGet, kSet, kHas, kDelete, kDeleteAll, kStmtCount };
constexpr std::array<const char*, kStmtCount> kSql = {
    "SELECT kind, value FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES (?1, ?2, ?3)",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

enum class OpenResult { Ok, Damaged, Unavailable, ReadOnly };

struct Note {
    LogType type;
    std::string text;
};

struct Store {
    // Recursive: opening asks for the data folder, which may log, and a log listener may
    // call back into Prefs.
    std::recursive_mutex mu;
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, kStmtCount> stmt{};
    std::string file;     // prefs.db, also while falling back to memory
    bool opened = false;  // opening was tried since the last Close
    bool inMemory = false;
    bool openFoundFull = false;  // the last failed open met a full disk
    std::vector<Note> notes;     // logged once the lock is released, so listeners may use Prefs

    ~Store() { CloseDb(); }  // no logging here: the log may already be gone at exit
    void CloseDb() {
        for (auto& st : stmt) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        sqlite3_close_v2(db);
        db = nullptr;
    }
    void Error(std::string text) { notes.push_back({LogType::Error, std::move(text)}); }
    void Warning(std::string text) { notes.push_back({LogType::Warning, std::move(text)}); }
};

Store& S() {
    static Store s;
    return s;
}

// Read without the lock: the game asks from the main thread while the record writer stores.
std::atomic<int> g_openFault{0};   // Prefs::Fault found when opening, for the whole session
std::atomic<int> g_writeFault{0};  // of the last write, None once a write succeeds again
std::atomic<unsigned> g_told{0};   // kinds already handed out by TakeFaultNotice
// Where the last damaged file was moved, until TakeRecoveryNotice hands it out.
std::mutex g_recoveredMu;
std::string g_recoveredTo;

void SetFault(std::atomic<int>& slot, Prefs::Fault f) {
    slot.store(static_cast<int>(f));
}

// SQLite says "disk I/O error" when the disk fills while the shared memory file grows.
bool DiskFull(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL || ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) &&
                                      db && sqlite3_system_errno(db) == ENOSPC);
}

class Locked {
public:
    Locked() : lock_(S().mu) {}
    ~Locked() {
        std::vector<Note> notes;
        notes.swap(s.notes);
        lock_.unlock();
        for (const Note& n : notes) {
            if (n.type == LogType::Warning)
                Debug::LogWarning(n.text);
            else
                Debug::LogError(n.text);
        }
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    std::unique_lock<std::recursive_mutex> lock_;

public:
    Store& s = S();
};

// --- Opening and recovery ------------------------------------------------------------------

OpenResult Classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Damaged
                                                                 : OpenResult::Unavailable;
}

// Runs one setup statement; the first column of its first row goes to `first`.
int ExecOne(sqlite3* db, const char* sql, std::string* first, std::string& why) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            if (first) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                *first = t ? reinterpret_cast<const char*>(t) : "";
            }
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return rc;
}

OpenResult TryOpen(Store& s, const std::string& path, std::string& why) {
    int rc = SQLITE_OK;
    auto fail = [&](OpenResult r) {
        s.openFoundFull = DiskFull(s.db, rc);
        s.CloseDb();
        return r;
    };
    s.openFoundFull = false;
    rc = sqlite3_open_v2(path.c_str(), &s.db,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why = s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc);
        return fail(Classify(rc));
    }
    // A file the game may not write opens for reading without a word; every write would fail.
    if (path != ":memory:" && sqlite3_db_readonly(s.db, "main") == 1) {
        why = "the file is read-only";
        return fail(OpenResult::ReadOnly);
    }
    // A second game instance may hold the write lock for a moment.
    sqlite3_busy_timeout(s.db, 2000);
    // Until the file is known good, closing must not fold or delete its log: a damaged file
    // is moved aside together with its log, as found.
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string check;
    if ((rc = ExecOne(s.db, "PRAGMA quick_check", &check, why)) != SQLITE_OK)
        return fail(Classify(rc));
    if (check != "ok") {
        why = "integrity check: " + check;
        return fail(OpenResult::Damaged);
    }
    // A prefs table of another shape is not ours to write into; find out before anything
    // (even the journal switch) touches the file.
    std::string tables;
    if ((rc = ExecOne(s.db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", &tables,
                      why)) != SQLITE_OK)
        return fail(Classify(rc));
    if (tables != "0") {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(s.db, "SELECT key, kind, value FROM prefs", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(s.db);
            return fail((rc & 0xff) == SQLITE_ERROR ? OpenResult::Damaged : Classify(rc));
        }
    }
    std::string mode;
    if ((rc = ExecOne(s.db, "PRAGMA journal_mode=WAL", &mode, why)) != SQLITE_OK)
        return fail(Classify(rc));
    // Still durable in rollback-journal mode, only slower; worth a word, not a failure.
    if (mode != "wal" && path != ":memory:")
        s.Warning("Prefs: " + path + " could not switch to WAL journaling (got " + mode + ")");
    if ((rc = ExecOne(s.db, "PRAGMA synchronous=FULL", nullptr, why)) != SQLITE_OK)
        return fail(Classify(rc));
    if ((rc = ExecOne(s.db,
                      "CREATE TABLE IF NOT EXISTS prefs("
                      "key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)",
                      nullptr, why)) != SQLITE_OK)
        return fail(Classify(rc));
    // One real write: a writable file beside a read-only -wal or -shm (left by an earlier run
    // that could only read) opens and reads fine, and then fails every write.
    if (path != ":memory:") {
        std::string version;
        if ((rc = ExecOne(s.db, "PRAGMA user_version", &version, why)) == SQLITE_OK)
            rc = ExecOne(s.db, ("PRAGMA user_version = " + version).c_str(), nullptr, why);
        if (rc != SQLITE_OK)
            return fail((rc & 0xff) == SQLITE_READONLY ? OpenResult::ReadOnly : Classify(rc));
    }
    for (int i = 0; i < kStmtCount; ++i) {
        rc = sqlite3_prepare_v3(s.db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &s.stmt[i], nullptr);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(s.db);
            return fail(Classify(rc));
        }
    }
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

// Renames file (and its -wal/-shm) to file.broken-<unix time>; never overwrites an older one.
bool MoveAside(const std::string& file, std::string& aside, std::string& err) {
    const std::string base = file + ".broken-" + std::to_string(std::time(nullptr));
    std::error_code ec;
    aside = base;
    for (int n = 1; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = base + "." + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        err = ec.message();
        return false;
    }
    for (const char* side : {"-wal", "-shm"}) {
        if (!fs::exists(file + side, ec)) continue;
        // A stale log left beside a fresh file would be replayed into it, so this must succeed.
        fs::rename(file + side, aside + side, ec);
        if (ec) {
            err = "moving " + file + side + ": " + ec.message();
            return false;
        }
    }
    return true;
}

void FallBackToMemory(Store& s, const std::string& why) {
    int none = static_cast<int>(Prefs::Fault::None);
    g_openFault.compare_exchange_strong(none, static_cast<int>(Prefs::Fault::Unavailable));
    s.Error("Prefs: cannot use " + s.file + " (" + why +
            "); preferences are kept in memory for this session only");
    s.inMemory = true;
    std::string memWhy;
    if (TryOpen(s, ":memory:", memWhy) != OpenResult::Ok)
        s.Error("Prefs: no in-memory store either (" + memWhy + "); preferences are not kept");
}

// The open file is damaged: keep it for inspection and carry on with a fresh one.
void Recover(Store& s, const std::string& why) {
    if (s.db) sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    s.CloseDb();
    std::string aside, err;
    if (!MoveAside(s.file, aside, err)) {
        FallBackToMemory(s, "damaged: " + why + "; cannot move it aside: " + err);
        return;
    }
    s.Error("Prefs: " + s.file + " is damaged (" + why + "); moved it to " + aside +
            " and started a fresh store");
    {
        std::lock_guard<std::mutex> lock(g_recoveredMu);
        g_recoveredTo = aside;
    }
    std::string freshWhy;
    if (TryOpen(s, s.file, freshWhy) != OpenResult::Ok) FallBackToMemory(s, freshWhy);
}

// A connection that only reads `file`, or nullptr (`why` set). A log-journalled file whose
// folder cannot take the shared memory file is read as it stands (its log, if any, unread).
sqlite3* OpenForReading(const std::string& file, std::string& why) {
    auto readable = [](sqlite3* db) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
        sqlite3_finalize(st);
        return rc == SQLITE_OK;
    };
    std::string uri = "file:";
    for (char c : file) {
        if (c == '?' || c == '#' || c == '%') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    const std::pair<const char*, int> tries[] = {
        {file.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX},
        {uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX}};
    for (const auto& [name, flags] : tries) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(name, &db, flags, nullptr);
        if (rc == SQLITE_OK && readable(db)) return db;
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
    }
    return nullptr;
}

// The file cannot be written (`fault`): its values go into a store in memory, so the game goes
// on with them and nothing is written; the player is to be told (Prefs::fault()).
void ReadIntoMemory(Store& s, Prefs::Fault fault, const std::string& why) {
    SetFault(g_openFault, fault);
    std::string readWhy;
    sqlite3* src = OpenForReading(s.file, readWhy);
    std::string check;
    if (src && (ExecOne(src, "PRAGMA quick_check", &check, readWhy) != SQLITE_OK || check != "ok"))
        readWhy = "integrity check: " + (check.empty() ? readWhy : check);
    else
        check = "ok";
    if (!src || check != "ok") {
        sqlite3_close_v2(src);
        FallBackToMemory(s, why + "; reading it failed too: " + readWhy);
        return;
    }
    s.inMemory = true;
    std::string memWhy;
    if (TryOpen(s, ":memory:", memWhy) != OpenResult::Ok) {
        sqlite3_close_v2(src);
        s.Error("Prefs: no in-memory store (" + memWhy + "); preferences are not kept");
        return;
    }
    // A table of another shape is not ours: nothing is read from it.
    sqlite3_stmt* rows = nullptr;
    size_t copied = 0;
    if (sqlite3_prepare_v2(src, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* set = s.stmt[kSet];
        while (sqlite3_step(rows) == SQLITE_ROW) {
            sqlite3_bind_value(set, 1, sqlite3_column_value(rows, 0));
            sqlite3_bind_value(set, 2, sqlite3_column_value(rows, 1));
            sqlite3_bind_value(set, 3, sqlite3_column_value(rows, 2));
            if (sqlite3_step(set) == SQLITE_DONE) ++copied;
            sqlite3_reset(set);
            sqlite3_clear_bindings(set);
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close_v2(src);
    s.Error(std::string("Prefs: ") +
            (fault == Prefs::Fault::DiskFull ? "the disk holding " + s.file + " is full"
                                             : s.file + " cannot be written") +
            " (" + why + "); its " + std::to_string(copied) +
            " values are read, and nothing is kept past this session");
}

// The -wal and -shm files take the main file's permissions when SQLite makes them, so a run
// that found prefs.db read-only leaves them read-only after the file is writable again. Gives
// them the main file's permissions back; true when one was mended.
bool MendSideFiles(Store& s) {
    std::error_code ec;
    if (::access(s.file.c_str(), W_OK) != 0) return false;
    const fs::perms perms = fs::status(s.file, ec).permissions();
    if (ec) return false;
    bool mended = false;
    for (const char* side : {"-wal", "-shm"}) {
        const std::string f = s.file + side;
        if (!fs::exists(f, ec) || ::access(f.c_str(), W_OK) == 0) continue;
        fs::permissions(f, perms, ec);
        if (ec) {
            s.Warning("Prefs: " + f + " cannot be written and its permissions cannot be mended (" +
                      ec.message() + ")");
            continue;
        }
        s.Warning("Prefs: " + f + " could not be written; gave it the permissions of " + s.file);
        mended = true;
    }
    return mended;
}

void Open(Store& s) {
    s.opened = true;
    s.inMemory = false;
    SetFault(g_openFault, Prefs::Fault::None);
    SetFault(g_writeFault, Prefs::Fault::None);
    g_told.store(0);
    s.file = (fs::path(Application::persistentDataPath()) / "prefs.db").string();
    std::string why;
    OpenResult opened = TryOpen(s, s.file, why);
    if (opened == OpenResult::ReadOnly && MendSideFiles(s)) opened = TryOpen(s, s.file, why);
    switch (opened) {
        case OpenResult::Ok:
            return;
        case OpenResult::Damaged:
            Recover(s, why);
            return;
        case OpenResult::ReadOnly:
            ReadIntoMemory(s, Prefs::Fault::ReadOnly, why);
            return;
        case OpenResult::Unavailable: {
            const bool full = s.openFoundFull;
            std::error_code ec;
            if (full || fs::exists(s.file, ec)) {
                // The file is there but cannot be written (a read-only folder, a full disk).
                ReadIntoMemory(s, full ? Prefs::Fault::DiskFull : Prefs::Fault::ReadOnly, why);
            } else {
                FallBackToMemory(s, why);
            }
            return;
        }
    }
}

// --- Running statements --------------------------------------------------------------------

int BindText(sqlite3_stmt* st, int index, std::string_view v) {
    // An empty view may have no data pointer, which SQLite would store as NULL.
    return sqlite3_bind_text64(st, index, v.empty() ? "" : v.data(), v.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string Describe(std::string_view what, std::optional<std::string_view> key) {
    std::string d(what);
    if (key) d += " \"" + std::string(*key) + "\"";
    return d;
}

// Runs a statement to its end, handing each row to `row`. Damage met on the way moves the
// file aside and runs once more on the fresh store, so a write is not lost with it.
template <class Bind, class Row>
bool Run(Store& s, Stmt id, std::string_view what, std::optional<std::string_view> key, Bind bind,
         Row row) {
    for (int attempt = 0;; ++attempt) {
        if (!s.opened) Open(s);
        if (!s.db) return false;
        sqlite3_stmt* st = s.stmt[id];
        int rc = bind(st);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
        }
        std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(s.db);
        if (why.empty() || why == "not an error") why = sqlite3_errstr(rc);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        const bool write = id == kSet || id == kDelete || id == kDeleteAll;
        if (rc == SQLITE_DONE) {
            if (write) SetFault(g_writeFault, Prefs::Fault::None);
            return true;
        }
        if (attempt == 0 && !s.inMemory && Classify(rc) == OpenResult::Damaged) {
            Recover(s, why);
            continue;
        }
        if (write && !s.inMemory) {
            const bool full = DiskFull(s.db, rc);
            if (full && (rc & 0xff) != SQLITE_FULL) why += " (the disk is full)";
            // The transaction is undone: what was stored before stays.
            SetFault(g_writeFault, full ? Prefs::Fault::DiskFull : Prefs::Fault::WriteFailed);
        }
        s.Error("Prefs: " + Describe(what, key) + " failed in " + s.file + ": " + why);
        return false;
    }
}

struct Stored {
    int kind = -1;
    int type = SQLITE_NULL;
    sqlite3_int64 i = 0;
    double d = 0;
    std::string text;
};

std::optional<Stored> Lookup(Store& s, std::string_view key) {
    std::optional<Stored> out;
    Run(
        s, kGet, "reading", key, [&](sqlite3_stmt* st) { return BindText(st, 1, key); },
        [&](sqlite3_stmt* st) {
            Stored v;
            if (sqlite3_column_type(st, 0) == SQLITE_INTEGER) v.kind = sqlite3_column_int(st, 0);
            v.type = sqlite3_column_type(st, 1);
            if (v.type == SQLITE_INTEGER) v.i = sqlite3_column_int64(st, 1);
            if (v.type == SQLITE_FLOAT) v.d = sqlite3_column_double(st, 1);
            if (v.type == SQLITE_TEXT) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                v.text.assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)));
            }
            out = std::move(v);
        });
    return out;
}

template <class BindValue>
void Write(Store& s, std::string_view key, Kind kind, BindValue bindValue) {
    Run(
        s, kSet, "writing", key,
        [&](sqlite3_stmt* st) {
            int rc = BindText(st, 1, key);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, static_cast<int>(kind));
            if (rc == SQLITE_OK) rc = bindValue(st);
            return rc;
        },
        [](sqlite3_stmt*) {});
}

void Tampered(Store& s, std::string_view key, const char* kind) {
    s.Error("Prefs: the stored value of \"" + std::string(key) + "\" in " + s.file +
            " is not a valid " + kind + "; using the default");
}
}  // namespace

// --- Public API ----------------------------------------------------------------------------

int Prefs::GetInt(std::string_view key, int defaultValue) {
    Locked l;
    std::optional<Stored> v = Lookup(l.s, key);
    if (!v || v->kind != static_cast<int>(Kind::Int)) return defaultValue;
    if (v->type != SQLITE_INTEGER || v->i < INT_MIN || v->i > INT_MAX) {
        Tampered(l.s, key, "int");
        return defaultValue;
    }
    return static_cast<int>(v->i);
}

void Prefs::SetInt(std::string_view key, int value) {
    Locked l;
    Write(l.s, key, Kind::Int, [&](sqlite3_stmt* st) { return sqlite3_bind_int64(st, 3, value); });
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    Locked l;
    std::optional<Stored> v = Lookup(l.s, key);
    if (!v || v->kind != static_cast<int>(Kind::Float)) return defaultValue;
    // SQLite keeps a NaN as NULL.
    if (v->type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    if (v->type != SQLITE_FLOAT || (std::isfinite(v->d) && std::fabs(v->d) > FLT_MAX)) {
        Tampered(l.s, key, "float");
        return defaultValue;
    }
    return static_cast<float>(v->d);
}

void Prefs::SetFloat(std::string_view key, float value) {
    Locked l;
    Write(l.s, key, Kind::Float,
          [&](sqlite3_stmt* st) { return sqlite3_bind_double(st, 3, static_cast<double>(value)); });
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    Locked l;
    std::optional<Stored> v = Lookup(l.s, key);
    if (!v || v->kind != static_cast<int>(Kind::String)) return std::string(defaultValue);
    if (v->type != SQLITE_TEXT) {
        Tampered(l.s, key, "string");
        return std::string(defaultValue);
    }
    return std::move(v->text);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Locked l;
    Write(l.s, key, Kind::String, [&](sqlite3_stmt* st) { return BindText(st, 3, value); });
}

bool Prefs::HasKey(std::string_view key) {
    Locked l;
    bool found = false;
    Run(
        l.s, kHas, "looking up", key, [&](sqlite3_stmt* st) { return BindText(st, 1, key); },
        [&](sqlite3_stmt*) { found = true; });
    return found;
}

void Prefs::DeleteKey(std::string_view key) {
    Locked l;
    Run(
        l.s, kDelete, "deleting", key, [&](sqlite3_stmt* st) { return BindText(st, 1, key); },
        [](sqlite3_stmt*) {});
}

void Prefs::DeleteAll() {
    Locked l;
    Run(
        l.s, kDeleteAll, "deleting all keys", std::nullopt, [](sqlite3_stmt*) { return SQLITE_OK; },
        [](sqlite3_stmt*) {});
}

void Prefs::Save() {
    Locked l;
    if (!l.s.db || l.s.inMemory) return;
    int rc =
        sqlite3_wal_checkpoint_v2(l.s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy only means another connection is reading; the log is folded in later.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        l.s.Error("Prefs: checkpoint of " + l.s.file + " failed: " + sqlite3_errmsg(l.s.db));
}

Prefs::Fault Prefs::fault() {
    int f = g_openFault.load();
    return static_cast<Fault>(f != 0 ? f : g_writeFault.load());
}

Prefs::Fault Prefs::TakeFaultNotice() {
    Fault f = fault();
    if (f == Fault::None) return f;
    unsigned bit = 1u << static_cast<int>(f);
    return g_told.fetch_or(bit) & bit ? Fault::None : f;
}

std::string Prefs::TakeRecoveryNotice() {
    std::lock_guard<std::mutex> lock(g_recoveredMu);
    return std::exchange(g_recoveredTo, {});
}

void Prefs::Close() {
    Locked l;
    l.s.CloseDb();
    l.s.opened = false;
    l.s.inMemory = false;
}

void Prefs::Reopen() {
    Locked l;
    l.s.CloseDb();
    Open(l.s);
}

}  // namespace engine
