/// The game services on this machine: a local profile (a stable id and a nickname), achievement
/// progress and best scores in the data folder, and saved games in a folder of their own, so a
/// slot can be carried to another data folder (or another machine) by copying it.
///
/// The profile, achievements and scores live in "<data folder>/game_services/". A slot is three
/// files in the save folder: "<name>.sav" (the bytes), "<name>.png" (the cover, when there is one)
/// and "<name>.json" (played time and description), written last so a slot shows only once it
/// is whole. Slot names are letters, digits and "_" only. Main thread only.
///
/// What needs the player (the sign-in question, the chooser, the two screens) goes through hooks
/// the game installs (GPManager); without a hook the sign-in fails and the chooser is closed.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "services/GameServices.h"

namespace vosk {

class LocalGameServices : public GameServices {
public:
    /// `dataFolder` holds the profile and progress, `saveFolder` the saved games.
    LocalGameServices(std::filesystem::path dataFolder, std::filesystem::path saveFolder);

    /// Asks the player whether to sign in as `nickname`; answers true to sign in.
    using SignInPrompt =
        std::function<void(const std::string& nickname, std::function<void(bool)> answer)>;
    struct ChooserRequest {
        std::string title;
        int maxDisplay = 0;
        bool allowCreate = false;
        bool allowDelete = false;
    };
    using Chooser = std::function<void(const ChooserRequest&, SelectDone)>;
    void SetSignInPrompt(SignInPrompt prompt) { prompt_ = std::move(prompt); }
    void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    void SetScreens(std::function<void()> achievements, std::function<void()> leaderboards) {
        showAchievements_ = std::move(achievements);
        showLeaderboards_ = std::move(leaderboards);
    }
    /// The platform's achievements: those of the game's table.
    void DefineAchievements(const std::vector<std::string>& ids);

    const std::string& profileId() const { return profileId_; }
    const std::string& nickname() const { return nickname_; }
    const std::filesystem::path& saveFolder() const { return saveFolder_; }

    // GameServices
    void Authenticate(SignInInteractivity mode, std::function<void(SignInStatus)> done) override;
    std::string GetServerAuthCode() override;
    bool IsAuthenticated() const override { return signedIn_; }
    void SignOut() override;
    void LoadAchievements(std::function<void(std::vector<PlatformAchievement>)> done) override;
    void ReportProgress(const std::string& id, double percent) override;
    void ReportScore(int64_t score, const std::string& board) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;
    void ShowSelectSavedGameUI(const std::string& title, int maxDisplay, bool allowCreate,
                               bool allowDelete, SelectDone done) override;
    void OpenWithAutomaticConflictResolution(const std::string& name, SlotDone done) override;
    void ReadBinaryData(const SavedGameSlot& slot, ReadDone done) override;
    void FetchAllSavedGames(ListDone done) override;
    void CommitUpdate(const SavedGameSlot& slot, const SavedGameUpdate& update,
                      const std::vector<uint8_t>& bytes, SlotDone done) override;

    /// Removes a slot's files (the chooser's delete).
    bool DeleteSavedGame(const std::string& name);
    /// The slots on disk, newest first; what the chooser lists.
    std::vector<SavedGameSlot> ListSlots(bool& ok) const;
    /// The cover file of a slot, empty when it has none.
    std::filesystem::path CoverPath(const std::string& name) const;
    /// Best score per board and the achievements' percents, for the game's screens.
    const std::map<std::string, int64_t>& bestScores() const { return scores_; }
    std::vector<PlatformAchievement> Achievements() const;

    static bool IsValidSlotName(const std::string& name);

private:
    void LoadProfile();
    void SaveProfile();
    void SaveProgress();

    std::filesystem::path dataFolder_, saveFolder_;
    std::string profileId_, nickname_;
    bool signedIn_ = false;
    bool prompted_ = false;  // this run, for the prompt-once mode
    std::vector<std::string> achievementIds_;
    std::map<std::string, double> percents_;
    std::map<std::string, int64_t> scores_;
    SignInPrompt prompt_;
    Chooser chooser_;
    std::function<void()> showAchievements_, showLeaderboards_;
};

}  // namespace vosk
