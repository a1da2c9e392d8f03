/*
 * Passes debug text to the display's log view, which is asked for anew on each line, so a display
 * may come and go between calls.
 */
#include "game/ScreenLog.h"

namespace vosk {

void ScreenLog::Log(const std::string& text, engine::Color color) {
    if (!flags_.LOG) return;
    if (LogView* view = view_()) view->Log(text, color);
}

void ScreenLog::Log(const std::string& text) {
    if (!flags_.LOG) return;
    if (LogView* view = view_()) view->Log(text);
}

void ScreenLog::Echo(const std::string& message, engine::LogType type) {
    if (!flags_.LOG) return;
    bool error = type == engine::LogType::Error || type == engine::LogType::Exception;
    engine::Color yellow(1, 0.92f, 0.016f, 1);
    // Goes through the coloured Log, which looks up the view.
    Log(message, error                              ? engine::Color::red()
                 : type == engine::LogType::Warning ? yellow
                                                    : engine::Color::green());
}

}  // namespace vosk
