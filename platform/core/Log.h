/// The engine's log: every engine and game log line goes through here and reaches the
/// subscribers of the log-message notice. Listeners are only ever called on the main thread (the
/// one that started the program): a line logged on the main thread reaches them (and stderr)
/// before the call returns; a line logged on any other thread is queued, stderr echo included,
/// and delivered on the main thread at the start of the runtime's next frame (DrainThreadQueue).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Exception, Assert };

const char* LogTypeName(LogType t);

using LogListener =
    std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
/// An exception caught at a component boundary; `where` names the component.
void LogException(std::string_view where, std::string_view what);

/// Subscribe to every log line; returns an id for RemoveLogListener. Safe to add or remove from
/// inside a listener.
int AddLogListener(LogListener listener);
void RemoveLogListener(int id);

/// Lines also go to stderr unless quiet (tests turn it off to keep output readable).
void SetEchoToStderr(bool echo);

/// Delivers lines queued from other threads; the runtime calls it once per frame.
void DrainThreadQueue();
}  // namespace Debug

}  // namespace engine
