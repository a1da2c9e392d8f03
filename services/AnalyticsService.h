/// Where analytics events go: an event name and its ordered, typed parameters. The game's own
/// sink writes one JSON line per event to "analytics.jsonl" in the data folder; the setting
/// "analytics" (or $VOSK_ANALYTICS) set to "off" turns it off. Main thread only.
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vosk {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
    bool operator==(const AnalyticsParameter&) const = default;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
};

/// One JSON object per line: {"event": name, "params": [[name, type letter, value], ...]},
/// the type letter "t", "i" or "d" keeping text, 64-bit integer and double apart.
class AnalyticsLogFile : public AnalyticsService {
public:
    explicit AnalyticsLogFile(std::string path);
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::ofstream out_;
    bool failed_ = false;
};

/// The JSON line of one event (without the line break).
std::string AnalyticsEventLine(const std::string& name,
                               const std::vector<AnalyticsParameter>& parameters);

/// The sink the settings ask for: the log file in the data folder, or none when turned off.
std::unique_ptr<AnalyticsService> MakeDefaultAnalyticsService();

}  // namespace vosk
