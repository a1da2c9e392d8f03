/// The engine's log: every engine and game log line goes through here and reaches the
/// subscribers of the log-message notice. Listeners are called on the thread that logs; lines
/// logged off the main thread are queued and delivered on the main thread by the runtime.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Exception, Assert };

const char* LogTypeName(LogType t);

using LogListener = std::function<void(const std::string& message, const std::string& stackTrace,
                                       LogType type)>;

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
