/// The debug lines of the heads-up display's on-screen log: shown only while the LOG flag is on
/// and a display is there, dropped otherwise.
#pragma once
#include <string>

#include "game/GameFlags.h"
#include "game/LogView.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace vosk {

class ScreenLog {
public:
    ScreenLog(ViewSource<LogView> view, const GameFlags& flags)
        : view_(std::move(view)), flags_(flags) {}

    void Log(const std::string& text, engine::Color color);
    void Log(const std::string& text);
    /// A runtime log line in the colour of its kind: red errors and exceptions, yellow
    /// warnings, green the rest.
    void Echo(const std::string& message, engine::LogType type);

private:
    ViewSource<LogView> view_;
    const GameFlags& flags_;
};

}  // namespace vosk
