/// The game-services platform as GPManager uses it: sign-in, achievements, leaderboards and
/// saved games. Completions may come later (a chooser the player answers) but always on the
/// main thread; an implementation that works elsewhere hands them over first.
///
/// STAND-IN: the phone's game-services platform, which cannot be reached from here. Its local
/// backend, LocalGameServices, keeps a local profile (a stable id and a nickname), achievement
/// progress and best scores in the data folder and saved-game slots in a folder of their own;
/// the sign-in question, the slot chooser and the achievement and leaderboard screens are the
/// game's own popups.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vosk {

enum class SignInStatus { Success = 0, Canceled = 1, Failed = 2 };
/// May prompt at most once per run, or every time it is asked.
enum class SignInInteractivity { CanPromptOnce = 0, CanPromptAlways = 1 };

struct PlatformAchievement {
    std::string id;
    bool completed = false;
    double percentCompleted = 0;
};

enum class SavedGameStatus { Success = 0, Failed = 1 };
enum class SelectUIStatus { SavedGameSelected = 0, UserClosedUI = 1, Failed = 2 };

/// A saved-game slot: its name and what its metadata says.
struct SavedGameSlot {
    std::string filename;
    bool isOpen = false;
    int64_t playedTimeSeconds = 0;
    std::string description;
    bool hasCover = false;
};

struct SavedGameUpdate {
    int64_t playedTimeSeconds = 0;
    std::string description;
    /// PNG bytes; none keeps the slot without a cover.
    std::optional<std::vector<uint8_t>> coverPng;
};

const char* ToString(SignInStatus s);
const char* ToString(SavedGameStatus s);
const char* ToString(SelectUIStatus s);

class GameServices {
public:
    virtual ~GameServices() = default;

    // ---- sign-in ---------------------------------------------------------------------------
    virtual void Authenticate(SignInInteractivity mode, std::function<void(SignInStatus)> done) = 0;
    /// A fresh one-time code for the hosted database's sign-in; empty when signed out.
    virtual std::string GetServerAuthCode() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void SignOut() = 0;

    // ---- achievements and leaderboards -----------------------------------------------------
    virtual void LoadAchievements(std::function<void(std::vector<PlatformAchievement>)> done) = 0;
    /// Percent from 0 to 100; not awaited.
    virtual void ReportProgress(const std::string& id, double percent) = 0;
    virtual void ReportScore(int64_t score, const std::string& board) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;

    // ---- saved games -----------------------------------------------------------------------
    using SelectDone = std::function<void(SelectUIStatus, std::optional<SavedGameSlot>)>;
    using SlotDone = std::function<void(SavedGameStatus, SavedGameSlot)>;
    using ReadDone = std::function<void(SavedGameStatus, std::vector<uint8_t>)>;
    using ListDone = std::function<void(SavedGameStatus, std::vector<SavedGameSlot>)>;
    /// The chooser: a chosen slot, or none for the entry of a new saved game.
    virtual void ShowSelectSavedGameUI(const std::string& title, int maxDisplay, bool allowCreate,
                                       bool allowDelete, SelectDone done) = 0;
    /// Opens `name`, making a new empty slot when there is none; on a conflict the last known
    /// good copy wins.
    virtual void OpenWithAutomaticConflictResolution(const std::string& name, SlotDone done) = 0;
    virtual void ReadBinaryData(const SavedGameSlot& slot, ReadDone done) = 0;
    virtual void FetchAllSavedGames(ListDone done) = 0;
    virtual void CommitUpdate(const SavedGameSlot& slot, const SavedGameUpdate& update,
                              const std::vector<uint8_t>& bytes, SlotDone done) = 0;
};

}  // namespace vosk
