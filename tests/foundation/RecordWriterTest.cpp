// The record writer: order, replacing a record still waiting, failures, and a game killed while
// its worker writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestDataDir.h"
#include "foundation/RecordWriter.h"
#include "foundation/SaveCipher.h"
#include "platform/core/Log.h"
#include "platform/device/Prefs.h"

using namespace vosk;

namespace {

// Reads a record back the way it is stored, enciphered in the preferences. A text that fails to
// decipher becomes a marker, so that a comparison fails with a readable message.
std::string Stored(const std::string& key) {
    return SaveCipher::TryDecrypt(engine::Prefs::GetString(key)).value_or("<does not decipher>");
}

struct RecordWriterTest : TestDataDir {};

TEST_F(RecordWriterTest, WritesInOrderAndTheNewestOfAWaitingRecordOnly) {
    // The first write holds the worker until the others are queued behind it.
    std::mutex mu;
    std::condition_variable cv;
    // Guarded by mu, as the test sets it and the worker reads it.
    bool release = false;
    std::vector<std::string> made;  // worker only, read after Flush
    // Declared after the mutex, the flag and the list that its jobs refer to, so it is destroyed
    // before them.
    RecordWriter writer;
    writer.Write("X", [&] {
        std::unique_lock lock(mu);
        cv.wait(lock, [&] { return release; });
        made.push_back("X1");
        return std::string("x1");
    });
    // Name and text are captured by value because the job runs after this call has returned; only
    // made is shared.
    auto job = [&made](const char* name, const char* text) {
        return [&made, name, text] {
            made.push_back(name);
            return std::string(text);
        };
    };
    // The queue behind X goes from A1 to A1, B1 and then to B1, A2. Should the worker not have
    // taken X yet, the result is the same, as X is first and no later write uses its key.
    writer.Write("A", job("A1", "a1"));
    writer.Write("B", job("B1", "b1"));
    writer.Write("A", job("A2", "a2"));
    {
        // Changing the flag under the lock keeps the worker from missing the wake-up between its
        // check and its wait.
        std::lock_guard lock(mu);
        release = true;
    }
    cv.notify_all();
    writer.Flush();
    EXPECT_EQ(made, (std::vector<std::string>{"X1", "B1", "A2"}))
        << "A1 was still waiting: replaced by A2, which goes after B1";
    // Four writes were asked for, but the replaced A1 neither ran nor counts.
    EXPECT_EQ(writer.written(), 3u);
    EXPECT_EQ(Stored("X"), "x1");
    EXPECT_EQ(Stored("A"), "a2");
    EXPECT_EQ(Stored("B"), "b1");
}

TEST_F(RecordWriterTest, ASnapshotThatThrowsKeepsTheOldRecordAndIsLogged) {
    std::vector<std::string> errors;
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    RecordWriter writer;
    writer.Write("R", [] { return std::string("good"); });
    // Without this flush the failing write could replace the good one while it still waits, and
    // there would be no old record to keep.
    writer.Flush();
    // The return type must be spelled out: a lambda that only throws would be deduced to return
    // void.
    writer.Write("R", []() -> std::string { throw std::runtime_error("no text"); });
    writer.Write("S", [] { return std::string("after"); });
    writer.Flush();
    // Must come after the flush, when the worker has logged its line, and before the listener
    // goes, or the error would not be collected.
    engine::Debug::DrainThreadQueue();  // lines logged on the worker
    engine::Debug::RemoveLogListener(listener);
    EXPECT_EQ(Stored("R"), "good");
    EXPECT_EQ(Stored("S"), "after") << "the writer goes on";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no text"), std::string::npos) << errors[0];
}

// The game killed at a random moment while its worker enciphers and stores large records, some
// waited for and some not: the record is the last one waited for or a later one, and always
// deciphers and reads whole.
TEST_F(RecordWriterTest, KilledWhileTheWorkerWritesLeavesAWholeRecord) {
    // A record the child does not touch, to show that the kill harms nothing else in the store.
    engine::Prefs::SetString("keep", "written before");
    RecordWriter::Shared().Flush();
    engine::Prefs::Close();  // a connection must not cross fork()

    // Lives in memory shared with the child, so the parent can follow its progress and still read
    // the last values after the kill.
    struct Counters {
        std::atomic<int> requested{0}, flushed{0};
    };
    void* mem =
        mmap(nullptr, sizeof(Counters), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* counters = new (mem) Counters();
    // Large records make each write take longer, so the kill is more likely to land inside one.
    const std::string pad(21 * 1024, 'p');

    // Only the calling thread exists in the child after fork, so a writer made before it would
    // have no worker there.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        engine::Debug::SetEchoToStderr(false);
        engine::Prefs::Reopen();
        RecordWriter writer;  // a worker of the child's own
        // The loop has no exit, so the child never returns into the test code and ends only by the
        // signal.
        for (int i = 1;; ++i) {
            // Raised before the write is asked for, so no stored record can have a higher number.
            counters->requested.store(i);
            writer.Write("RECORD", [i, &pad] {
                return nlohmann::json{{"n", i}, {"pad", pad}}.dump();
            });
            if (i % 8 == 0) {
                writer.Flush();
                // Raised only after the flush, so the record with this number is already stored.
                counters->flushed.store(i);
            }
        }
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Sixteen means two completed flushes, so writing is well under way; the deadline keeps a
    // stuck child from hanging the test.
    while (counters->flushed.load() < 16 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + std::rand() % 200));
    kill(pid, SIGKILL);
    int status = 0;
    // Once the child is reaped, neither the counters nor the database can change any more.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    const int flushed = counters->flushed.load(), requested = counters->requested.load();
    munmap(mem, sizeof(Counters));
    ASSERT_GE(flushed, 16) << "the child never got going";

    engine::Prefs::Reopen();
    auto text = SaveCipher::TryDecrypt(engine::Prefs::GetString("RECORD"));
    ASSERT_TRUE(text) << "the stored record deciphers";
    nlohmann::json record = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_FALSE(record.is_discarded()) << "the stored record reads whole";
    const int n = record.value("n", -1);
    // A child killed at request 27 has last flushed 24, so any number from 24 to 27 is correct.
    EXPECT_GE(n, flushed);
    EXPECT_LE(n, requested);
    EXPECT_EQ(record.value("pad", std::string()), pad);
    EXPECT_EQ(engine::Prefs::GetString("keep"), "written before");
    engine::Prefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir_ / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    std::string check;
    // The callback runs once per row and joins the rows. A sound database gives the single row
    // "ok", so any reported problem changes the text.
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** v, char**) {
            *static_cast<std::string*>(out) += v[0] ? v[0] : "NULL";
            return 0;
        },
        &check, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(check, "ok");
}

}  // namespace
