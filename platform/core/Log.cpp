/*
 * Routes log lines to stderr and to the listeners, which run on the main thread. The Debug
 * functions hand each line to Emit, which delivers it at once on the main thread and otherwise
 * queues it for DrainThreadQueue. All of it shares one LogState whose lock covers just the queue,
 * so listeners and the echo flag must be changed on the main thread.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
struct Entry {
    int id;
    LogListener fn;
};
struct Queued {
    std::string message;
    LogType type;
};
struct LogState {
    std::vector<Entry> listeners;
    int nextId = 1;
    bool echo = true;
    std::thread::id mainThread = std::this_thread::get_id();
    std::mutex queueLock;
    std::vector<Queued> queued;
    int depth = 0;
};
LogState& State() {
    static LogState s;
    return s;
}
// Built during static initialisation, on the main thread, so the first line logged from a
// worker cannot be taken for the main thread's.
[[maybe_unused]] LogState& g_constructEarly = State();

void Deliver(const std::string& msg, LogType type) {
    LogState& s = State();
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), msg.c_str());
    // A listener that logs would recurse without end; one level is enough.
    if (s.depth > 1) return;
    // Counts nested deliveries. A line logged by a listener arrives at depth 1 and still reaches
    // the listeners; one logged while that is handled arrives at depth 2 and goes no further than
    // stderr.
    ++s.depth;
    // Copy so that listeners may subscribe or unsubscribe while being called.
    auto listeners = s.listeners;
    for (auto& e : listeners) {
        // Dropping the exception lets the remaining listeners run and makes sure depth is lowered
        // again.
        try {
            e.fn(msg, std::string(), type);
        } catch (...) {
        }
    }
    --s.depth;
}

void Emit(std::string_view message, LogType type) {
    LogState& s = State();
    if (std::this_thread::get_id() != s.mainThread) {
        std::lock_guard lock(s.queueLock);
        s.queued.push_back({std::string(message), type});
        return;
    }
    Deliver(std::string(message), type);
}
}  // namespace

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Log:
            return "log";
        case LogType::Warning:
            return "warning";
        case LogType::Error:
            return "error";
        case LogType::Exception:
            return "exception";
        case LogType::Assert:
            return "assert";
    }
    return "log";
}

namespace Debug {
void Log(std::string_view m) {
    Emit(m, LogType::Log);
}
void LogWarning(std::string_view m) {
    Emit(m, LogType::Warning);
}
void LogError(std::string_view m) {
    Emit(m, LogType::Error);
}
void LogException(std::string_view where, std::string_view what) {
    std::string msg(where);
    msg += ": ";
    msg += what;
    Emit(msg, LogType::Exception);
}
int AddLogListener(LogListener listener) {
    auto& s = State();
    s.listeners.push_back({s.nextId, std::move(listener)});
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    return s.nextId++;
}
void RemoveLogListener(int id) {
    auto& v = State().listeners;
    std::erase_if(v, [id](const Entry& e) { return e.id == id; });
}
void SetEchoToStderr(bool echo) {
    State().echo = echo;
}
void DrainThreadQueue() {
    auto& s = State();
    std::vector<Queued> q;
    {
        std::lock_guard lock(s.queueLock);
        if (s.queued.empty()) return;
        q.swap(s.queued);
    }
    // Runs after the lock is released, so workers can go on queueing; what they add now waits for
    // the next drain.
    for (auto& e : q) Deliver(e.message, e.type);
}
}  // namespace Debug
}  // namespace engine
