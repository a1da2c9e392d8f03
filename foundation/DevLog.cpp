/*
 * Passes developer lines to one shared sink, with a flag that marks errors.
 */
#include "foundation/DevLog.h"

#include <utility>

namespace vosk {
namespace {

// A function-local static is built on first use, so logging works even during static
// initialisation.
DevLog::LogSink& Sink() {
    static DevLog::LogSink sink;
    return sink;
}

}  // namespace

void DevLog::SetLogSink(LogSink sink) {
    Sink() = std::move(sink);
}

void DevLog::Log(std::string_view text) {
    if (Sink()) Sink()(text, false);
}

void DevLog::LogError(std::string_view text) {
    if (Sink()) Sink()(text, true);
}

void DevLog::DebugLog(std::string_view name, const std::vector<std::string>& values) {
    std::string text(name);
    for (const std::string& v : values) text += "\n" + v;
    Log(text);
}

}  // namespace vosk
