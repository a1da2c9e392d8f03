/// The local preference store: ints, floats and UTF-8 strings by key, in prefs.db (SQLite) in
/// Application::persistentDataPath(). Every Set/Delete is committed and synced before it returns,
/// so a killed game keeps each value it was told to store. Main thread only.
#pragma once
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    /// A key holds one kind; getting it as another kind gives the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes are already durable; this only folds the write-ahead log into the file.
    static void Save();

    /// Closes the file; the next call opens it again from the current data folder.
    static void Close();
    /// Closes and opens now, from the current Application::persistentDataPath().
    static void Reopen();
};

}  // namespace engine
