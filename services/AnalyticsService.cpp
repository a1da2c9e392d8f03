/*
 * Turns game events into lines of JSON and appends them to a log in the player's data folder. The
 * factory reads the setting once and yields either the log sink or null, so its caller must be
 * ready for no sink. The sink opens its file at the first event, keeps it open and formats each
 * event with the free function.
 */
#include "services/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include "foundation/GameSetting.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"

namespace vosk {

std::string AnalyticsEventLine(const std::string& name,
                               const std::vector<AnalyticsParameter>& parameters) {
    // A list of lists, not an object: order and repeated names survive. An integer "level" of 3
    // becomes ["level","i",3].
    nlohmann::json params = nlohmann::json::array();
    for (const AnalyticsParameter& p : parameters) {
        nlohmann::json entry = nlohmann::json::array({p.name});
        if (const auto* t = std::get_if<std::string>(&p.value)) {
            entry.push_back("t");
            entry.push_back(*t);
        } else if (const auto* i = std::get_if<int64_t>(&p.value)) {
            entry.push_back("i");
            entry.push_back(*i);
        } else {
            entry.push_back("d");
            entry.push_back(std::get<double>(p.value));
        }
        params.push_back(std::move(entry));
    }
    nlohmann::json line = {{"event", name}, {"params", std::move(params)}};
    // Texts come from the game's own tables, but a bad byte must not stop the log.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AnalyticsLogFile::AnalyticsLogFile(std::string path) : path_(std::move(path)) {}

void AnalyticsLogFile::LogEvent(const std::string& name,
                                const std::vector<AnalyticsParameter>& parameters) {
    // After one failed open, later events are dropped without another try.
    if (failed_) return;
    if (!out_.is_open()) {
        out_.open(path_, std::ios::app | std::ios::binary);
        if (!out_) {
            failed_ = true;  // said once, not once per event
            engine::Debug::LogError("Analytics: cannot open " + path_);
            return;
        }
    }
    out_ << AnalyticsEventLine(name, parameters) << '\n';
    // Flushed per event, so a crash does not lose lines still in the stream's buffer.
    out_.flush();
}

std::unique_ptr<AnalyticsService> MakeDefaultAnalyticsService() {
    // Only the exact text "off" counts; an empty setting leaves logging on.
    if (GameSettingText("VOSK_ANALYTICS", "analytics") == "off") return nullptr;
    return std::make_unique<AnalyticsLogFile>(engine::Application::persistentDataPath() +
                                              "/analytics.jsonl");
}

}  // namespace vosk
