/// The game services: the title sign-in and the options' sign-in and sign-out, achievements and
/// leaderboards reported from their screens, cloud saved games with a cover picture, and the
/// local notifications scheduled when the game is left. The platform is GameServices (the
/// local one unless another is given), the notifications NotificationService; both are shared
/// by every instance of the manager. Main thread only.
///
/// Sections: set-up - sign-in - achievements and leaderboards - saved games - notifications.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Texture2D.h"
#include "services/GameServices.h"
#include "services/LocalNotifications.h"

namespace engine {
class Image;
}

namespace vosk {

struct PlayerData;
class LocalGameServices;

class GPManager : public Singleton<GPManager> {
public:
    struct AchievementsData {
        enum class Type { NONE = 0, KILL_ZOMBIE = 1, STAGE_CLEAR = 2, COLLECT_CHARACTER = 3 };
        std::string id;
        Type type = Type::NONE;
        int totalStep = 0;
    };

    // ---- set-up ------------------------------------------------------------------------------

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void Initialze();

    /// The platform every instance uses; nullptr restores the local one. Tests and other
    /// platforms.
    static void UseServices(std::shared_ptr<GameServices> services);
    static void UseNotifications(std::shared_ptr<NotificationService> notifications);
    static GameServices& services();
    static NotificationService& notifications();
    /// The local platform when it is the one in use, else nullptr.
    static LocalGameServices* localServices();

    // ---- sign-in -----------------------------------------------------------------------------

    virtual bool IsLoginGMS();
    bool IsLoginSkip();
    /// The title tap's online path; whatever the sign-in's outcome it goes on to the town.
    virtual void SignInGamePlayService();
    /// Loads the stored record, adopts it and, in the title scene, goes to the town.
    virtual void SignInComplete();
    /// `force`: may prompt every time, else at most once. After the player cancelled a forced
    /// sign-in, one more forced attempt may prompt; later ones only prompt once until a success.
    virtual void SignInNoSilent(bool force);
    virtual void SignOutFlow();
    void NativeSharing();

    // ---- achievements and leaderboards ---------------------------------------------------

    virtual void ShowAchievements();
    void UpdateAchievements(const PlayerData& playerData);
    virtual void ShowLeaderboards();
    void UpdateLeaderboard(const PlayerData& playerData);
    /// Progress in percent of one row for `count`: the ratio times 100, at most 100.
    static double AchievementProgress(const AchievementsData& row, int count);

    // ---- saved games -------------------------------------------------------------------------

    /// Runs `action` once the cover picture is taken.
    virtual void SaveScreenshot(std::function<void()> action);
    engine::Routine TakeScreenshot(std::function<void()> action);
    /// Cuts the cover from the top of `capture`, `screenWidth` wide; rows and columns past the
    /// capture are left out.
    static std::shared_ptr<engine::Texture2D> CutCover(const engine::Texture2D& capture,
                                                       int screenWidth);
    virtual void ShowSaveGame();
    void OnSavedGameSelected(SelectUIStatus status, std::optional<SavedGameSlot> slot);
    void OpenWithConflictResolution(SavedGameStatus status, const SavedGameSlot& slot);
    void LoadGameData(const SavedGameSlot& slot);
    void OnSavedGameDataRead(SavedGameStatus status, const std::vector<uint8_t>& bytes);
    void FetchedAllDatas(SavedGameStatus status, const std::vector<SavedGameSlot>& slots);
    void CreateSaveData(SavedGameStatus status, const SavedGameSlot& slot);
    void OnSavedGameWritten(SavedGameStatus status, const SavedGameSlot& slot);
    /// The slot contents of a record: the cipher's bytes of its stored JSON.
    static std::vector<uint8_t> SaveBytes(const PlayerData& record);
    /// The record in slot bytes; nothing (and `why`) when they do not decipher or parse.
    static std::optional<PlayerData> ReadSaveBytes(const std::vector<uint8_t>& bytes,
                                                   std::string& why);
    /// The index a new slot takes: one above the highest "Vosk_<n>" among `slots`, else 0.
    static int NextSlotIndex(const std::vector<SavedGameSlot>& slots);
    /// The device's local date and time, short: "12/19/26/15:04".
    static std::string SaveDescription();

    // ---- notifications -----------------------------------------------------------------------

    void ScheduleNotification();
    struct PlannedNotification {
        std::string title, text;
        int64_t seconds = 0;
        std::optional<engine::Color> color;
    };
    /// What a pause schedules now, in order; `inTitle` leaves out all but the test one.
    std::vector<PlannedNotification> PlanNotifications(bool inTitle);
    /// Fire time of a notification due in `seconds`, on the device clock.
    static std::chrono::system_clock::time_point FireTime(int64_t seconds);

    // ---- settings ----------------------------------------------------------------------------

    std::vector<AchievementsData> achievementsDatas;
    std::string clientId;
    std::string killLeaderboardId;
    std::string stageLeaderboardId;
    std::shared_ptr<engine::Texture2D> savedImage;
    engine::Ref<engine::Image> m_Display;
    int mipLevel = 0;
    bool notiCompleteHeal = false;
    bool notiCompleteUpgrade = false;
    bool notiCompleteProduce = false;
    bool notiCompleteScavenger = false;

private:
    void SaveGame(const SavedGameSlot& slot, const std::vector<uint8_t>& bytes, int64_t playedTime);
    /// Hands a successful sign-in to the hosted database unless it is signed in already.
    void PassSignInToCloud();
    void AfterSignIn(SignInStatus status, bool forced);

    bool canceledForced_ = false;
    bool forcedRetryUsed_ = false;
};

}  // namespace vosk

namespace engine {
/// A row of the achievements table: {"id": text, "type": number, "totalStep": number}.
template <>
struct FieldTraits<vosk::GPManager::AchievementsData> {
    static void Read(vosk::GPManager::AchievementsData& v, const nlohmann::json& j,
                     ReadContext& ctx);
    static void Copy(vosk::GPManager::AchievementsData& dst,
                     const vosk::GPManager::AchievementsData& src, CopyContext&) {
        dst = src;
    }
};
}  // namespace engine
