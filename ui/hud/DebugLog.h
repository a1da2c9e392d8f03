/// The display's part for the on-screen debug log: a panel made from its template on the first
/// line, and the key that shows or hides it. Lines show only while the LOG flag is on.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace vosk {

class LogList;

class DebugLog {
public:
    /// The panel is made under `host`'s object.
    explicit DebugLog(engine::Component& host) : host_(host) {}
    DebugLog(const DebugLog&) = delete;

    void Log(const std::string& text);
    /// The line in `color`, as a colour tag.
    void Log(const std::string& text, engine::Color color);
    void ClearLogList();
    /// Switches the log panel's visibility.
    void CloseLog();
    /// The log key is hidden while the LOG flag is off.
    void ApplyFeatureFlags();

    // --- Settings -----------------------------------------------------------------------------
    /// Template path of the debug log panel.
    std::string logObj;
    engine::Ref<engine::GameObject> logButton;

    // --- State --------------------------------------------------------------------------------
    std::vector<std::string> logs;
    engine::Ref<engine::GameObject> currentLogObj;
    engine::Ref<LogList> logList;

private:
    engine::Component& host_;
};

}  // namespace vosk
