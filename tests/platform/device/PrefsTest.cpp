/*
 * Checks the Prefs key-value store on a real SQLite file, prefs.db, in a temporary folder named by
 * VOSK_DATA_DIR. Prefs is shared by the whole process: the variable is set first, Reopen() then
 * picks up the folder, and Close() comes before the file is edited or inspected from outside. The
 * tests cover stored values, damaged or tampered files, a killed writer, and disks or permissions
 * that refuse writes. Evidence comes from values read back, messages gathered in errors_ and files
 * left in the folder. FaultyDisk sits between SQLite and the default file system to produce faults
 * that permissions cannot force on root.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/Prefs.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {
// A file that cannot be opened reads as an empty string, with no error of its own.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the store opens it.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a database file from outside the store (the store must be closed).
void RawExec(const fs::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(h);
}

// SQLite answers a sound database with the single row "ok" and a damaged one with a row per
// problem. The rows are joined, so comparing with "ok" fails on damage, and also when the query
// fails and leaves no row. Opening read-only keeps a missing file from being created and then
// passing as sound.
std::string IntegrityCheck(const fs::path& db) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(h);
        return "cannot open";
    }
    std::string result;
    sqlite3_exec(
        h, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "NULL";
            // A value other than 0 would stop the query after this row.
            return 0;
        },
        &result, nullptr);
    sqlite3_close(h);
    return result;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("VOSK_DATA_DIR");
        if (old) savedDir_ = old;
        std::string tmpl = (fs::temp_directory_path() / "vosk-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        setenv("VOSK_DATA_DIR", dir_.c_str(), 1);
        // Has to follow setenv, so that the store opens in this test's folder.
        Prefs::Reopen();
        // Registered after the first opening, so errors_ starts with what the test itself causes.
        listener_ = Debug::AddLogListener(
            [this](const std::string& message, const std::string&, LogType type) {
                if (type == LogType::Error) errors_.push_back(message);
            });
    }
    void TearDown() override {
        Debug::RemoveLogListener(listener_);
        // The connection is closed before its files are removed below.
        Prefs::Close();
        if (savedDir_)
            setenv("VOSK_DATA_DIR", savedDir_->c_str(), 1);
        else
            unsetenv("VOSK_DATA_DIR");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path db() const { return dir_ / "prefs.db"; }
    // Files moved aside, without their -wal/-shm companions.
    std::vector<fs::path> BrokenCopies() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("prefs.db.broken-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                out.push_back(e.path());
        }
        return out;
    }

    fs::path dir_;
    std::vector<std::string> errors_;

private:
    std::optional<std::string> savedDir_;
    int listener_ = 0;
};

TEST_F(PrefsTest, ValuesRoundTripAcrossReopen) {
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    const float floats[] = {0.f,      -1.5f,        3.14159274f, FLT_MAX,
                            -FLT_MAX, FLT_TRUE_MIN, INFINITY,    -INFINITY};
    // The string with a NUL gives its length, 3 + 1 + 6 = 10; without it the text would end at
    // "nul".
    const std::string strings[] = {"",
                                   "plain",
                                   "좀비 🧟 зомби ゾンビ",
                                   std::string("nul\0inside", 10),
                                   std::string(100000, 'x'),
                                   "'); DROP TABLE prefs; --"};
    auto key = [](const char* kind, size_t i) { return std::string(kind) + std::to_string(i); };
    for (size_t i = 0; i < std::size(ints); ++i) Prefs::SetInt(key("i", i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) Prefs::SetFloat(key("f", i), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i) Prefs::SetString(key("s", i), strings[i]);
    // NaN is not equal even to itself, so it stays out of the table and is checked with isnan. It
    // is a case of its own in SQLite as well, which stores a NaN bound as a double as NULL.
    Prefs::SetFloat("nan", NAN);
    Prefs::Save();
    Prefs::Close();

    Prefs::Reopen();
    // The default 7 is in neither number table, so a lost value cannot pass for a stored one.
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(Prefs::GetInt(key("i", i), 7), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(Prefs::GetFloat(key("f", i), 7.f), floats[i]) << i;
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(Prefs::GetString(key("s", i), "default"), strings[i]) << i;
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 7.f)));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsTest, MissingKeyOrOtherKindGivesTheDefault) {
    Prefs::SetInt("int", 5);
    Prefs::SetFloat("float", 2.5f);
    Prefs::SetString("string", "text");
    // Each stored key is read with the getters of the two other kinds, and "missing" with the
    // getters of all three. A wrong kind gives the default quietly: errors_ is still empty at the
    // end.
    for (const char* k : {"int", "float", "string", "missing"}) {
        SCOPED_TRACE(k);
        const std::string key = k;
        EXPECT_EQ(Prefs::HasKey(key), key != "missing");
        if (key != "int") {
            EXPECT_EQ(Prefs::GetInt(key, -9), -9);
        }
        if (key != "float") {
            EXPECT_EQ(Prefs::GetFloat(key, -9.5f), -9.5f);
        }
        if (key != "string") {
            EXPECT_EQ(Prefs::GetString(key, "dflt"), "dflt");
        }
    }
    // A set of another kind replaces the value and its kind.
    Prefs::SetString("int", "now text");
    EXPECT_EQ(Prefs::GetInt("int", -9), -9);
    EXPECT_EQ(Prefs::GetString("int"), "now text");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsTest, KeysAreExact) {
    // Each key gets its own number, so keys that were merged would show. If case were ignored, "A"
    // would overwrite "a" and both would read 3 instead of 2 and 3.
    const std::string keys[] = {"", "a", "A", "a ", "it's", std::string("k\0z", 3)};
    for (size_t i = 0; i < std::size(keys); ++i) Prefs::SetInt(keys[i], static_cast<int>(i) + 1);
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(Prefs::GetInt(keys[i]), static_cast<int>(i) + 1) << i;
    // "k" is what remains of the last key when it is cut at its NUL, so finding it would mean that
    // lengths are ignored.
    EXPECT_FALSE(Prefs::HasKey(std::string_view("k", 1)));
    // An empty view (no data pointer) is the empty key, not a missing one.
    EXPECT_EQ(Prefs::GetInt(std::string_view{}), 1);
    // SQLite binds a null text pointer as NULL, so a view without data has to be turned into empty
    // text to come back as "" and not as the default.
    Prefs::SetString("empty", std::string_view{});
    EXPECT_EQ(Prefs::GetString("empty", "dflt"), "");
}

TEST_F(PrefsTest, DeletesAreDurable) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetInt("c", 3);
    Prefs::DeleteKey("b");
    // Deleting a key that is not there is no error; errors_ is checked at the end.
    Prefs::DeleteKey("never there");
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    // No Save() comes before this, so a delete must last without one.
    Prefs::Reopen();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetInt("c"), 3);

    Prefs::DeleteAll();
    Prefs::Reopen();
    for (const char* k : {"a", "b", "c"}) EXPECT_FALSE(Prefs::HasKey(k)) << k;
    EXPECT_TRUE(errors_.empty());
}

// The name also becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores. A plain function pointer is enough because the damage functions keep no state.
struct Damage {
    const char* name;
    // Turns the closed store at `db` into a damaged file.
    void (*apply)(const fs::path& db);
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamageTest, FileIsMovedAsideAndReportedAndTheStoreWorksAfter) {
    // 300 values of 200 bytes make at least 60,000 bytes, more than 14 pages of 4096, so damage
    // past the first page and the cut at half the size both hit pages that hold records.
    for (int i = 0; i < 300; ++i)
        Prefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
    Prefs::Close();
    GetParam().apply(db());
    // Read before Reopen(), since the store moves the file away; this is the reference for the
    // byte comparison.
    const std::string damaged = ReadFile(db());

    Prefs::Reopen();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(db().string()), std::string::npos) << errors_[0];
    std::vector<fs::path> broken = BrokenCopies();
    ASSERT_EQ(broken.size(), 1u);
    // Kept byte for byte, for whoever looks into it (compared quietly: it is binary).
    EXPECT_TRUE(ReadFile(broken[0]) == damaged);
    // The player is told where, once.
    EXPECT_EQ(Prefs::TakeRecoveryNotice(), broken[0].string());
    EXPECT_EQ(Prefs::TakeRecoveryNotice(), "");

    // The records are not salvaged: the replacement store starts empty.
    EXPECT_FALSE(Prefs::HasKey("key0"));
    Prefs::SetInt("after", 5);
    Prefs::Reopen();
    EXPECT_EQ(Prefs::GetInt("after"), 5);
    // The second opening meets a sound file, so it adds neither an error nor another copy.
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(BrokenCopies().size(), 1u);
}

void Garbage(const fs::path& db) {
    std::string bytes(8192, '\0');
    // A fixed pattern keeps failures repeatable. It starts with bytes 11, 48, 85, which is not how
    // an SQLite header begins.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 + 11);
    WriteFile(db, bytes);
}
void ShortText(const fs::path& db) {
    // 14 bytes, less than the 100-byte header of an SQLite file.
    WriteFile(db, "not a database");
}
void ClobberedHeader(const fs::path& db) {
    // Opened for reading and writing, so the file is not truncated: only the 100 header bytes
    // change and the pages behind them stay.
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    f.write(std::string(100, '\x5a').data(), 100);
}
void ClobberedPages(const fs::path& db) {
    // Past the first page: the header is fine, so only the integrity check can tell.
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    // With 4096-byte pages, offset 12288 is the start of page 4, and the 16384 bytes written below
    // cover pages 4 to 7.
    f.seekp(4096 * 3);
    f.write(std::string(4096 * 4, '\xa5').data(), 4096 * 4);
}
void Truncated(const fs::path& db) {
    // The header survives but still describes the longer file.
    fs::resize_file(db, fs::file_size(db) / 2);
}
// A sound SQLite file whose table has the expected name but other columns, so an integrity check
// passes and only the table's shape gives it away.
void ForeignTable(const fs::path& db) {
    fs::remove(db);
    RawExec(db, "CREATE TABLE prefs(name TEXT, data BLOB)");
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsDamageTest,
                         ::testing::Values(Damage{"Garbage", Garbage},
                                           Damage{"ShortText", ShortText},
                                           Damage{"ClobberedHeader", ClobberedHeader},
                                           Damage{"ClobberedPages", ClobberedPages},
                                           Damage{"Truncated", Truncated},
                                           Damage{"ForeignTable", ForeignTable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, DamagedFileTakesItsLogAlong) {
    Prefs::Close();
    Garbage(db());
    // SQLite pairs a log with its database by name. Left behind, this one would lie beside the
    // fresh prefs.db.
    WriteFile(dir_ / "prefs.db-wal", "stale log");
    Prefs::Reopen();
    ASSERT_EQ(errors_.size(), 1u);
    std::vector<fs::path> broken = BrokenCopies();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(ReadFile(broken[0].string() + "-wal"), "stale log");  // beside it, as SQLite expects
    Prefs::SetInt("after", 1);
    Prefs::Reopen();
    EXPECT_EQ(Prefs::GetInt("after"), 1);
    EXPECT_EQ(errors_.size(), 1u);
}

// Damage the quick check cannot see (an index swapped with another table's) only shows on use;
// the store then moves the file aside and carries on.
TEST_F(PrefsTest, DamageFoundInUseIsMovedAsideToo) {
    Prefs::Close();
    fs::remove(db());
    // Both tables hold the key 'a', at rowid 1 in prefs and rowid 100 in other. Once the indexes
    // are swapped, looking up 'a' in prefs leads to rowid 100, which prefs does not have, and
    // SQLite reports corruption only at that moment.
    RawExec(db(),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
            "INSERT INTO prefs VALUES ('a', 0, 1);"
            "CREATE TABLE other(key TEXT PRIMARY KEY);"
            "INSERT INTO other(rowid, key) VALUES (100, 'a');");
    // The root pages are copied first, because the update would otherwise read numbers it has
    // already changed. There are two automatic indexes, so "the one with another name" is exactly
    // the other one. SQLite refuses to change its schema table unless writable_schema is on.
    RawExec(db(),
            "CREATE TEMP TABLE roots AS SELECT name, rootpage FROM sqlite_schema"
            " WHERE name LIKE 'sqlite_autoindex_%';"
            "PRAGMA writable_schema = ON;"
            "UPDATE sqlite_master SET rootpage ="
            " (SELECT r.rootpage FROM roots r WHERE r.name <> sqlite_master.name)"
            " WHERE name LIKE 'sqlite_autoindex_%';");
    Prefs::Reopen();
    // The opening must pass without complaint, or the next read would not be the one that finds
    // the damage.
    ASSERT_TRUE(errors_.empty());

    EXPECT_EQ(Prefs::GetInt("a", -1), -1);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(db().string()), std::string::npos) << errors_[0];
    EXPECT_EQ(BrokenCopies().size(), 1u);
    Prefs::SetInt("a", 5);
    Prefs::Reopen();
    EXPECT_EQ(Prefs::GetInt("a"), 5);
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(PrefsTest, TamperedRecordsGiveTheDefaultAndAnError) {
    Prefs::Close();
    // The value column has no type, so SQLite keeps what it is given: '12' stays text. Kinds 0, 1
    // and 2 are read here as int, float and string. 1099511627776 is 2^40, beyond int, and 1e300
    // is beyond float; the other four hold a type that does not fit their kind.
    RawExec(db(),
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
            "INSERT INTO prefs VALUES ('big', 0, 1099511627776), ('textInt', 0, '12'),"
            " ('huge', 1, 1e300), ('intFloat', 1, 3), ('blob', 2, x'00ff'), ('num', 2, 4);");
    Prefs::Reopen();
    EXPECT_EQ(Prefs::GetInt("big", -1), -1);
    EXPECT_EQ(Prefs::GetInt("textInt", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("huge", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetFloat("intFloat", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetString("blob", "d"), "d");
    EXPECT_EQ(Prefs::GetString("num", "d"), "d");
    // Six bad reads, one error each; none is reported twice or passed over.
    EXPECT_EQ(errors_.size(), 6u);
    Prefs::SetInt("big", 3);  // a good write still replaces it
    EXPECT_EQ(Prefs::GetInt("big", -1), 3);
}

TEST_F(PrefsTest, UnusableFolderKeepsValuesForTheSession) {
    WriteFile(dir_ / "file", "x");
    // "file" is a regular file, so no folder can be made beneath it, not even by root.
    setenv("VOSK_DATA_DIR", (dir_ / "file" / "sub").c_str(), 1);
    Prefs::Reopen();
    EXPECT_FALSE(errors_.empty());
    Prefs::SetInt("k", 4);
    Prefs::SetString("s", "kept");
    EXPECT_EQ(Prefs::GetInt("k"), 4);
    EXPECT_EQ(Prefs::GetString("s"), "kept");
    // There is no file to save to, so this has to do no harm; the next line checks that the
    // blocking file is unchanged.
    Prefs::Save();
    EXPECT_EQ(ReadFile(dir_ / "file"), "x");  // nothing written over what is there
}

// A writer killed at a random moment: every value it saw committed must be there, and the
// file must be whole.
TEST_F(PrefsTest, KilledWriterLosesNothingCommitted) {
    Prefs::SetString("keep", "written before");
    Prefs::Close();  // a connection must not cross fork()

    // Ordinary memory is copied at fork(), so the parent would never see the child's progress. A
    // shared mapping stays common to both and outlives the killed child.
    void* mem = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                     MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* committed = new (mem) std::atomic<int>(0);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child stays in this loop until it is killed, so it never runs the checks or the teardown
    // below.
    if (pid == 0) {
        Debug::SetEchoToStderr(false);
        Prefs::Reopen();
        for (int i = 1;; ++i) {
            Prefs::SetInt("counter", i);
            // Published only after SetInt has returned, so the number is never ahead of the store.
            // A kill between the two lines at i = 42 leaves 42 stored and 41 seen, which the check
            // below allows.
            committed->store(i);
        }
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits for the first finished write, at most 20 seconds, as a slow start would otherwise
    // leave nothing to check. The 200 ms after it let the kill land in the midst of writing.
    while (committed->load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // True only if the signal ended the child; a child that exited by itself would not have tested
    // a kill.
    EXPECT_TRUE(WIFSIGNALED(status));
    const int seen = committed->load();
    munmap(mem, sizeof(std::atomic<int>));
    ASSERT_GT(seen, 0);

    Prefs::Reopen();
    const int stored = Prefs::GetInt("counter", -1);
    // The write after the last one seen may have committed just before the kill.
    EXPECT_TRUE(stored == seen || stored == seen + 1) << "stored " << stored << ", seen " << seen;
    EXPECT_EQ(Prefs::GetString("keep"), "written before");
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(BrokenCopies().empty());
    Prefs::Close();
    // The store is closed by now, so the check has the file to itself.
    EXPECT_EQ(IntegrityCheck(db()), "ok");
}

// --- Store faults ---------------------------------------------------------------------------

// A file system seam under SQLite (registered as the default for one test): a full disk (writes
// fail with SQLITE_FULL; growing the shared memory file fails as it does on a full disk, "disk
// I/O error" with ENOSPC) or a store file the game may not write (opened for reading, as SQLite
// does for a file without write permission; root could write it anyway).
class FaultyDisk {
public:
    // Both can be changed at any time, but full is looked at on each write and takes effect on
    // open files, while readOnlyFile counts only when a file is opened and must be set before
    // Reopen().
    bool full = false;
    bool readOnlyFile = false;

    FaultyDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        self_ = this;
        // Starting from a copy keeps the functions not replaced below, such as deleting files, as
        // they are in the real file system.
        vfs_ = *real_;
        vfs_.zName = "faulty-disk";
        // SQLite allocates this many bytes for each open file, so they must hold the wrapper and,
        // right behind it, the real file's own data.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = Open;
        vfs_.xGetLastError = LastError;
        vfs_.pNext = nullptr;
        // The 1 makes this the default, which connections that name no file system use. A
        // connection opened earlier stays on the real one until it is reopened.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        Prefs::Close();  // no connection may outlive its file system
        sqlite3_vfs_unregister(&vfs_);
        // Registering an entry again with 1 makes it the default once more.
        sqlite3_vfs_register(real_, 1);
        self_ = nullptr;
    }

private:
    // SQLite sees only a pointer to base, and Real() casts it back to File, so base must stay the
    // first member.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        // Only the main database is held to reading; the log and other side files open as asked.
        if (self_->readOnlyFile && (flags & SQLITE_OPEN_MAIN_DB))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        int rc = self_->real_->xOpen(self_->real_, name, file->real, flags, out);
        // SQLite learns here which access it got. It asked to read and write, so without this it
        // would go on as if it could.
        if (out && self_->readOnlyFile && (flags & SQLITE_OPEN_MAIN_DB)) *out = flags;
        // SQLite closes a file only when its methods are set. If the real opening left them empty,
        // they must be empty here too, or a file that never opened would be closed.
        file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
        return rc;
    }
    static int LastError(sqlite3_vfs*, int n, char* buf) {
        // The failure from ShmMap carries a general I/O code; this system error is what marks it
        // as a full disk.
        if (self_->full) return ENOSPC;
        return self_->real_->xGetLastError ? self_->real_->xGetLastError(self_->real_, n, buf) : 0;
    }
    // This and the functions below pass on the real file, not f, because the real file system
    // expects its own data behind the pointer. No memory is freed here: SQLite owns the block that
    // holds both.
    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), p, n, at);
    }
    static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        // Only writing is refused. Read() does not look at full, so what is already in the file
        // can still be loaded.
        if (self_->full) return SQLITE_FULL;
        return Real(f)->pMethods->xWrite(Real(f), p, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
    static int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        // SQLite maps the shared index of its write-ahead log through this call.
        if (self_->full) return SQLITE_IOERR_SHMSIZE;
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }
    static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
    }
    // The entries are matched by position and must follow the order of SQLite's struct. Version 3
    // announces the shared-memory and fetch functions, so the real file's table has to have them
    // as well.
    static constexpr sqlite3_io_methods kMethods = {3,
                                                    Close,
                                                    Read,
                                                    Write,
                                                    Truncate,
                                                    Sync,
                                                    FileSize,
                                                    Lock,
                                                    Unlock,
                                                    CheckReservedLock,
                                                    FileControl,
                                                    SectorSize,
                                                    DeviceCharacteristics,
                                                    ShmMap,
                                                    ShmLock,
                                                    ShmBarrier,
                                                    ShmUnmap,
                                                    Fetch,
                                                    Unfetch};

    // The functions in these tables are plain ones and SQLite passes them no FaultyDisk, so they
    // find it here. Only one may therefore exist at a time.
    inline static FaultyDisk* self_ = nullptr;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

struct PrefsFaultTest : PrefsTest {
    // A store with a saved game, closed.
    void StoreASave() {
        Prefs::SetString("PLAYERDATA", "the saved game");
        Prefs::SetInt("intro", 1);
        Prefs::Close();
    }
    // The store after the fault found at opening: the save read, the fault told once, writes
    // kept for the session only.
    void ExpectTheSaveReadAndNothingWritten(Prefs::Fault fault, const char* said) {
        // Counts the error of the opening itself, so this has to be called right after Reopen()
        // with errors_ empty.
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(said), std::string::npos) << errors_[0];
        EXPECT_EQ(Prefs::GetString("PLAYERDATA"), "the saved game");
        EXPECT_EQ(Prefs::GetInt("intro"), 1);
        // fault() goes on telling the state, while TakeFaultNotice() hands the same fault out once
        // and then gives None.
        EXPECT_EQ(Prefs::fault(), fault);
        EXPECT_EQ(Prefs::TakeFaultNotice(), fault);
        EXPECT_EQ(Prefs::TakeFaultNotice(), Prefs::Fault::None) << "told once";
        Prefs::SetString("PLAYERDATA", "progress of this session");
        EXPECT_EQ(Prefs::GetString("PLAYERDATA"), "progress of this session");
        EXPECT_EQ(errors_.size(), 1u) << "the session goes on quietly";
    }
    // The file as found: nothing was written into it.
    void ExpectTheFileUntouched() {
        // The opening with the fault left its error here, and the last check wants none from this
        // one. Call this only when the fault is gone: had the session's write reached the file,
        // the value below would be "progress of this session".
        errors_.clear();
        Prefs::Reopen();
        EXPECT_EQ(Prefs::GetString("PLAYERDATA"), "the saved game");
        EXPECT_EQ(Prefs::fault(), Prefs::Fault::None);
        EXPECT_TRUE(errors_.empty());
    }
};

TEST_F(PrefsFaultTest, ReadOnlyFolderStillLoadsTheSave) {
    StoreASave();
    // Without write permission on the folder, files beside prefs.db cannot be created, though the
    // database itself can be read.
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    if (access(dir_.c_str(), W_OK) == 0) {
        chmod(dir_.c_str(), 0755);
        GTEST_SKIP() << "this user writes into read-only folders (root)";
    }
    Prefs::Reopen();
    ExpectTheSaveReadAndNothingWritten(Prefs::Fault::ReadOnly, "cannot be written");
    Prefs::Close();
    // Write permission has to be back before the store is opened for the final check, and before
    // teardown can delete the files.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    ExpectTheFileUntouched();
}

TEST_F(PrefsFaultTest, ReadOnlyFileInAWritableFolderIsFoundAtOpening) {
    StoreASave();
    // Here the folder still takes new files and only prefs.db refuses writes.
    ASSERT_EQ(chmod(db().c_str(), 0444), 0);
    if (access(db().c_str(), W_OK) == 0) {
        chmod(db().c_str(), 0644);
        GTEST_SKIP() << "this user writes into read-only files (root)";
    }
    Prefs::Reopen();
    ExpectTheSaveReadAndNothingWritten(Prefs::Fault::ReadOnly, "cannot be written");
    Prefs::Close();
    ASSERT_EQ(chmod(db().c_str(), 0644), 0);
    ExpectTheFileUntouched();
}

// A run that finds prefs.db read-only leaves its -wal and -shm read-only too (SQLite makes them
// with the file's permissions). Once the file is writable again, the store must write again,
// not open as good and fail every write. Played by a user that permissions hold (root drops to
// nobody in a child process).
TEST_F(PrefsFaultTest, SideFilesLeftReadOnlyAreWrittenAgainOnceTheFileIs) {
    Prefs::Close();  // a connection must not cross fork()
    // The store the child makes is its own.
    for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) fs::remove(dir_ / f);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir_.c_str(), 65534, 65534), 0);
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Debug::SetEchoToStderr(false);
        // The group goes first, because a process that has given up root may no longer change it.
        // _exit ends the child without running the exit handlers inherited from the test program.
        // Codes 10, 11 and 13 mean that a preparing step failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        const std::string file = db().string();
        Prefs::Reopen();
        Prefs::SetString("PLAYERDATA", "the saved game");
        Prefs::Close();
        if (chmod(file.c_str(), 0444) != 0) _exit(11);
        Prefs::Reopen();
        if (Prefs::fault() != Prefs::Fault::ReadOnly) _exit(12);
        Prefs::Close();
        if (chmod(file.c_str(), 0644) != 0) _exit(13);
        Prefs::Reopen();
        if (Prefs::fault() != Prefs::Fault::None) _exit(14);
        Prefs::SetString("PLAYERDATA", "saved again");
        // Asked again after a write, since a store can look good when opened and fail only on
        // writing.
        if (Prefs::fault() != Prefs::Fault::None) _exit(15);
        Prefs::Reopen();
        if (Prefs::GetString("PLAYERDATA") != "saved again") _exit(16);
        Prefs::Close();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 12: the read-only file went unnoticed; 14/15: the store opened as good and did not write;
    // 16: the write did not last.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The same through the seam, for users that write anywhere.
TEST_F(PrefsFaultTest, AFileOpenedForReadingOnlyIsFoundAtOpening) {
    StoreASave();
    {
        // The inner block ends the disk's life before the last check, which so runs on the real
        // file system. The save was written and closed before the disk was put in place.
        FaultyDisk disk;
        disk.readOnlyFile = true;
        Prefs::Reopen();
        ExpectTheSaveReadAndNothingWritten(Prefs::Fault::ReadOnly, "cannot be written");
    }
    ExpectTheFileUntouched();
}

TEST_F(PrefsFaultTest, AFullDiskAtOpeningSaysSoAndStillLoadsTheSave) {
    StoreASave();
    {
        FaultyDisk disk;
        // Set before Reopen(), so the opening itself meets the full disk.
        disk.full = true;
        Prefs::Reopen();
        ExpectTheSaveReadAndNothingWritten(Prefs::Fault::DiskFull, "is full");
    }
    ExpectTheFileUntouched();
}

// A write that fails later keeps what was stored before, and the player is told once.
TEST_F(PrefsFaultTest, AWriteThatFailsLaterKeepsTheLastGoodValue) {
    FaultyDisk disk;
    // The fixture opened the store on the real file system; this moves it onto the disk while
    // there is still space.
    Prefs::Reopen();
    Prefs::SetString("PLAYERDATA", "good");
    EXPECT_EQ(Prefs::fault(), Prefs::Fault::None);
    disk.full = true;
    // Unlike a fault found at opening, where writes are kept for the session, a failed write here
    // leaves the old value readable. Each failure logs an error, but the player's notice is given
    // once.
    Prefs::SetString("PLAYERDATA", "lost");
    Prefs::SetString("PLAYERDATA", "lost again");
    EXPECT_EQ(errors_.size(), 2u);
    EXPECT_EQ(Prefs::GetString("PLAYERDATA"), "good");
    EXPECT_EQ(Prefs::fault(), Prefs::Fault::DiskFull);
    EXPECT_EQ(Prefs::TakeFaultNotice(), Prefs::Fault::DiskFull);
    EXPECT_EQ(Prefs::TakeFaultNotice(), Prefs::Fault::None) << "told once";
    disk.full = false;
    // The next write that succeeds clears the fault, with no Reopen() needed.
    Prefs::SetString("PLAYERDATA", "saved again");
    EXPECT_EQ(Prefs::fault(), Prefs::Fault::None) << "space again: saving again";
    Prefs::Reopen();
    EXPECT_EQ(Prefs::GetString("PLAYERDATA"), "saved again");
    Prefs::Close();
    EXPECT_EQ(IntegrityCheck(db()), "ok");
}

TEST_F(PrefsFaultTest, NoUsableFolderIsAFaultToo) {
    WriteFile(dir_ / "file", "x");
    setenv("VOSK_DATA_DIR", (dir_ / "file" / "sub").c_str(), 1);
    Prefs::Reopen();
    // Unavailable and not ReadOnly, as there is no store file to read from.
    EXPECT_EQ(Prefs::fault(), Prefs::Fault::Unavailable);
    EXPECT_EQ(Prefs::TakeFaultNotice(), Prefs::Fault::Unavailable);
    EXPECT_EQ(Prefs::TakeFaultNotice(), Prefs::Fault::None);
}

}  // namespace
