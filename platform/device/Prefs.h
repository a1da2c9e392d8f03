/// The local preference store: ints, floats and UTF-8 strings by key, in prefs.db (SQLite) in
/// Application::persistentDataPath(). Every Set/Delete is committed and synced before it returns,
/// so a killed game keeps each value it was told to store. Calls are serialised by a lock: the
/// game's record writer stores from its own thread while the main thread reads (a read then
/// waits for the write); everything else is main thread only.
///
/// A store that cannot be written is never dropped silently: a read-only file or folder, or a
/// full disk, found when opening, has the stored values read into a store in memory (the game
/// goes on with them, nothing more is kept); a write that fails later keeps the value stored
/// before. fault() tells which, for the player to be told.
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

    enum class Fault { None, ReadOnly, DiskFull, Unavailable, WriteFailed };
    /// What keeps values from being stored past this run, or None: ReadOnly (the file or its
    /// folder cannot be written), DiskFull (when opening, or the last write), Unavailable (no
    /// usable folder: nothing was stored, nothing is kept), WriteFailed (the last write, for
    /// another reason; the next write tries again). Any thread.
    static Fault fault();
    /// The fault, once: the first call after a fault of a kind arose gives it, later calls None
    /// (the player is told once). Any thread.
    static Fault TakeFaultNotice();

    /// Where a damaged prefs.db was moved before a fresh store was started, once: the first
    /// call after the move gives the path, later calls nothing (the player is told once). Any
    /// thread.
    static std::string TakeRecoveryNotice();

    /// Closes the file; the next call opens it again from the current data folder.
    static void Close();
    /// Closes and opens now, from the current Application::persistentDataPath().
    static void Reopen();
};

}  // namespace engine
