#include "foundation/RecordWriter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "foundation/SaveCipher.h"
#include "platform/core/Log.h"
#include "platform/device/Prefs.h"

namespace vosk {

RecordWriter::~RecordWriter() {
    {
        std::unique_lock lock(mu_);
        done_.wait(lock, [this] { return queue_.empty() && !busy_; });
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

RecordWriter& RecordWriter::Shared() {
    // Left alive at exit: the store it writes into may be gone before a static would go.
    static RecordWriter* shared = new RecordWriter();
    return *shared;
}

void RecordWriter::Write(std::string key, std::function<std::string()> makeText) {
    Job job{std::move(key), std::move(makeText), SaveCipher::EncryptorForThread()};
    {
        std::lock_guard lock(mu_);
        // A newer record of the same key supersedes one still waiting; it goes last, so the
        // order of the writes asked for is kept.
        std::erase_if(queue_, [&](const Job& j) { return j.key == job.key; });
        queue_.push_back(std::move(job));
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void RecordWriter::Flush() {
    std::unique_lock lock(mu_);
    done_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

uint64_t RecordWriter::written() {
    std::lock_guard lock(mu_);
    return written_;
}

void RecordWriter::Run() {
    std::unique_lock lock(mu_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        bool stored = false;
        try {
            engine::Prefs::SetString(job.key, job.encrypt(job.makeText()));
            stored = true;
        } catch (const std::exception& e) {
            // Logged lines from here reach the game at its next frame.
            engine::Debug::LogError("RecordWriter: \"" + job.key + "\" was not saved: " + e.what());
        }
        lock.lock();
        busy_ = false;
        if (stored) ++written_;
        done_.notify_all();
    }
}

}  // namespace vosk
