/// Developer lines for the on-screen debug log; the game manager installs the sink and drops
/// the lines while its log flag is off. Without a sink they are dropped. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vosk {

struct DevLog {
    using LogSink = std::function<void(std::string_view text, bool error)>;
    static void SetLogSink(LogSink sink);
    static void Log(std::string_view text);
    static void LogError(std::string_view text);
    /// Log of `name` followed by one line per value.
    static void DebugLog(std::string_view name, const std::vector<std::string>& values);
};

}  // namespace vosk
