/// Writes enciphered records into the preference store on a worker thread of its own, in the
/// order asked, so that the frame never waits for the text, the cipher or the disk. The caller
/// hands over a snapshot (a function that makes the record's text); a record asked for again
/// before its write began is written once, the newest only. The store commits each value
/// whole: a kill at any moment leaves the old record or the new one, never a torn one.
///
/// Write and Flush from the main thread. A failed write is the store's to report (logged, the
/// value stored before kept, Prefs::fault()); a snapshot that throws is logged and skipped.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vosk {

class RecordWriter {
public:
    RecordWriter() = default;
    /// Finishes the writes asked for, then stops the worker.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    /// The writer of the game's records, for the whole run (never torn down: the game flushes
    /// it at pause and quit).
    static RecordWriter& Shared();

    /// Stores under `key` the enciphered text that `makeText` returns; both run on the worker.
    void Write(std::string key, std::function<std::string()> makeText);
    /// Waits until every write asked for so far is in the store.
    void Flush();
    /// Writes done so far (a replaced one is not counted).
    uint64_t written();

private:
    struct Job {
        std::string key;
        std::function<std::string()> makeText;
        std::function<std::string(std::string_view)> encrypt;
    };
    void Run();

    std::mutex mu_;
    std::condition_variable wake_, done_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool stop_ = false;
    uint64_t written_ = 0;
    std::thread worker_;  // started with the first write
};

}  // namespace vosk
