/// Plain files under the persistent data folder: recorded waves of test battles
/// ("Replay/Wave_0007.json") and JSON copies of records for the developer buttons
/// ("data/<name>.txt"). Errors are logged (DevLog::Log), never thrown. Main thread only.
#pragma once
#include <optional>
#include <string>

#include "foundation/JsonRecord.h"

namespace vosk {

class DataHandler {
public:
    /// Writes the recorded wave of wave number `wave` (the game manager's current wave); `data`
    /// is the wave record (game/WaveData.h), written through its own ToJson.
    template <class Wave>
    static void saveData(const Wave& data, int wave) {
        saveWaveText(ToJson(data).dump(), wave);
    }
    /// Path of the recorded wave file of `wave`.
    static std::string WavePath(int wave);

    template <class T>
    static void saveData(const T& record, const std::string& name) {
        saveText(ToJson(record).dump(), name);
    }
    /// Nothing when the file is missing (no log line) or does not read (logged).
    template <class T>
    static std::optional<T> loadData(const std::string& name) {
        auto text = loadText(name);
        if (!text) return std::nullopt;
        try {
            T record{};
            FromJson(nlohmann::json::parse(*text), record);
            return record;
        } catch (const std::exception&) {
            LogLoadFailure(name);
            return std::nullopt;
        }
    }

    /// `path` is relative to the persistent data folder and must stay inside it.
    static bool deleteData(const std::string& path);
    static bool hasFile(const std::string& path);

private:
    /// Writes `json` as the recorded wave file of `wave`.
    static void saveWaveText(const std::string& json, int wave);
    static void saveText(const std::string& text, const std::string& name);
    static std::optional<std::string> loadText(const std::string& name);
    static void LogLoadFailure(const std::string& name);
};

}  // namespace vosk
