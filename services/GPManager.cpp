/*
 * Connects the game to platform sign-in, achievements, leaderboards, saved games and local
 * notifications, reached through two replaceable services that are held for the process and not by
 * the component. A successful sign-in passes a server code on to the cloud login. Saved games run
 * as a chain of callbacks: the player's choice leads either to opening, reading, deciphering and
 * adopting a record, or to finding a free slot name, opening it and committing the current record.
 * The loading popup goes up at the start of that chain, so whichever step ends it must take the
 * popup down. Notifications are planned when the app is paused and cancelled when it returns.
 */
#include "services/GPManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "foundation/DevLog.h"
#include "foundation/EnumName.h"
#include "foundation/GameClock.h"
#include "foundation/GameSetting.h"
#include "foundation/SaveCipher.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/Prefs.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "services/CloudManager.h"
#include "services/LocalGameServices.h"
#include "services/PopupSavedGames.h"
#include "town/BuildingManager.h"
#include "town/BuildingObject.h"
#include "town/Resource.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace vosk {

namespace {

// A slot name is this prefix followed by a decimal number, such as "Vosk_3". NextSlotIndex strips
// the same prefix to read the number back, so with another value here slots already saved would no
// longer be counted.
constexpr const char* kSlotPrefix = "Vosk_";
// Used both to register the channel and in each notification sent, so that the two always match.
constexpr const char* kChannelId = "channel_id";

const char* Bool(bool b) {
    return b ? "True" : "False";
}

// Kept outside GPManager so that the services outlive any single instance. A null pointer means
// that none has been chosen yet.
struct Platform {
    std::shared_ptr<GameServices> services;
    std::shared_ptr<NotificationService> notifications;
};

// The function-local static is built on the first call, so UseServices and UseNotifications work
// before any GPManager exists.
Platform& platform() {
    static Platform p;
    return p;
}

/// The local platform: the profile in the data folder, the saves in their own folder
/// ($VOSK_CLOUD_SAVES, else the setting "cloudSaveFolder", else "cloud_saves" beside the data
/// folder's files).
std::shared_ptr<LocalGameServices> MakeLocalServices() {
    std::filesystem::path data = engine::Application::persistentDataPath();
    std::string folder = GameSettingText("VOSK_CLOUD_SAVES", "cloudSaveFolder");
    std::filesystem::path saves =
        folder.empty() ? data / "cloud_saves" : std::filesystem::path(folder);
    return std::make_shared<LocalGameServices>(data, saves);
}

}  // namespace

// ---- set-up -----------------------------------------------------------------------------------

void GPManager::UseServices(std::shared_ptr<GameServices> services) {
    // Call this before Awake: Initialze gives the achievement ids, prompts and screens only to the
    // service in place at that moment, and one installed later does not get them. Passing nullptr
    // makes the next services() call build the local one.
    platform().services = std::move(services);
}

void GPManager::UseNotifications(std::shared_ptr<NotificationService> notifications) {
    // As with UseServices, a later replacement misses the channel registration done in Initialze.
    platform().notifications = std::move(notifications);
}

// Builds the local service on first use if none was set. Don't keep the returned reference:
// UseServices may release the object behind it.
GameServices& GPManager::services() {
    Platform& p = platform();
    if (!p.services) p.services = MakeLocalServices();
    return *p.services;
}

NotificationService& GPManager::notifications() {
    Platform& p = platform();
    if (!p.notifications) p.notifications = std::make_shared<DesktopNotifications>();
    return *p.notifications;
}

// Null when another kind of service is installed. Because it goes through services(), asking also
// creates the local service if there was none yet.
LocalGameServices* GPManager::localServices() {
    return dynamic_cast<LocalGameServices*>(&services());
}

void GPManager::Awake() {
    Singleton::Awake();
    Initialze();
}

// The unusable rows are removed before the ids are handed out, so the local service and
// UpdateAchievements work from the same list.
void GPManager::Initialze() {
    DevLog::Log("GPManager.Initialize");
    // A row without a positive step count has no progress to report.
    std::erase_if(achievementsDatas, [](const AchievementsData& row) {
        if (row.totalStep > 0) return false;
        engine::Debug::LogError("GPManager: the achievement \"" + row.id +
                                "\" has no positive totalStep and is left out");
        return true;
    });
    // Only the local service takes its achievement list, questions and screens from the game. None
    // of the callbacks captures the manager, so they stay valid if the service outlives it.
    if (LocalGameServices* local = localServices()) {
        std::vector<std::string> ids;
        for (const AchievementsData& row : achievementsDatas) ids.push_back(row.id);
        local->DefineAchievements(ids);
        local->SetSignInPrompt([](const std::string& nickname, std::function<void(bool)> answer) {
            PopupManager::Instance()->Message(
                TextFormat::Format(TextManager::Get("gms_sign_in_question"), nickname), true,
                [answer](bool yes) { answer(yes); });
        });
        local->SetChooser(
            [](const LocalGameServices::ChooserRequest& request, GameServices::SelectDone done) {
                ShowSavedGameChooser(request, std::move(done));
            });
        local->SetScreens([] { PopupManager::Instance()->Open("achievements"); },
                          [] { PopupManager::Instance()->Open("leaderboards"); });
    }
    // Done before anything can be scheduled, since ScheduleNotification sends to this channel by
    // its id.
    notifications().RegisterChannel({kChannelId, "Default Channel", "Generic notifications", 4});
}

// ---- sign-in ----------------------------------------------------------------------------------

bool GPManager::IsLoginGMS() {
    return services().IsAuthenticated();
}

// True only after the player cancelled a sign-in, which stores 1. A missing key counts as "not
// skipped", and a successful sign-in writes 0.
bool GPManager::IsLoginSkip() {
    return engine::Prefs::HasKey(PrefsKey::GMS_LOGIN_SKIP) &&
           engine::Prefs::GetInt(PrefsKey::GMS_LOGIN_SKIP) == 1;
}

// Called after a successful sign-in from both sign-in paths. The auth code is requested only once
// it is known that a cloud manager exists and still needs it.
void GPManager::PassSignInToCloud() {
    if (!CloudManager::HasInstance()) return;
    CloudManager* cloud = CloudManager::Instance();
    // The hosted database keeps its sign-in: a new code each time must not sign in again.
    if (cloud->IsSignedIn()) return;
    std::string code = services().GetServerAuthCode();
    // An empty code would send the hosted database back here for a forced sign-in.
    if (code.empty()) {
        engine::Debug::LogWarning("GPManager: signed in without a server auth code");
        return;
    }
    cloud->SignIn(code);
}

// The sign-in that leads on into the game. A remembered cancel skips the platform altogether.
// Otherwise the outcome decides only what is remembered: SignInComplete runs on failure too, so a
// player can go on without an account. Statuses other than Success and Canceled leave the
// preference alone, so the next call tries again.
void GPManager::SignInGamePlayService() {
    DevLog::Log(std::string("GPManager.SignInGamePlayService  Login : ") + Bool(IsLoginGMS()) +
                " || Skip : " + Bool(IsLoginSkip()));
    PopupManager::Instance()->Loading();
    if (IsLoginSkip()) {
        SignInComplete();
        PopupManager::Instance()->CloseLoading();
        return;
    }
    // The answer may come after this manager has been destroyed, so the callback holds a checked
    // reference instead of a bare pointer.
    engine::Ref<GPManager> self(this);
    services().Authenticate(SignInInteractivity::CanPromptOnce, [self](SignInStatus status) {
        if (!self) return;
        if (status == SignInStatus::Success) {
            self->PassSignInToCloud();
            engine::Prefs::SetInt(PrefsKey::GMS_LOGIN_SKIP, 0);
        } else if (status == SignInStatus::Canceled) {
            engine::Prefs::SetInt(PrefsKey::GMS_LOGIN_SKIP, 1);
        }
        self->SignInComplete();
        PopupManager::Instance()->CloseLoading();
    });
}

// The stored record is adopted before the scene changes, so the town starts from it. Away from the
// title, or without a UI manager, only the adoption takes place.
void GPManager::SignInComplete() {
    GameManager* gm = GameManager::Instance();
    gm->AdoptStoredRecord();
    if (gm->CurrentScene() == GameManager::Scene::TITLE && gm->gameUIManager)
        gm->gameUIManager->GoTitleToTown();
}

// Sign-in asked for while the game runs. Traced for a player who keeps cancelling forced attempts:
// the first prompts and sets canceledForced_, the second prompts and sets forcedRetryUsed_, and
// from the third on CanPromptOnce is used instead of CanPromptAlways. A successful sign-in clears
// both flags and the count starts again.
void GPManager::SignInNoSilent(bool force) {
    PopupManager::Instance()->Loading();
    // After a cancelled forced sign-in only one more forced attempt may prompt, so a caller
    // that asks again and again (the hosted database without a code) cannot keep prompting.
    bool prompting = force;
    if (force && canceledForced_) {
        if (forcedRetryUsed_) prompting = false;
        forcedRetryUsed_ = true;
    }
    engine::Ref<GPManager> self(this);
    services().Authenticate(
        prompting ? SignInInteractivity::CanPromptAlways : SignInInteractivity::CanPromptOnce,
        [self, prompting](SignInStatus status) {
            if (!self) {
                // The popup belongs to PopupManager and not to this object, so it has to be closed
                // even when the manager is gone.
                PopupManager::Instance()->CloseLoading();
                return;
            }
            self->AfterSignIn(status, prompting);
        });
}

// `forced` is true only if the attempt really was allowed to prompt, so a cancel of an unforced
// attempt does not count towards the retry limit. Other failures change neither the flags nor the
// preference. The popups are refreshed last, when the new sign-in state is in place.
void GPManager::AfterSignIn(SignInStatus status, bool forced) {
    DevLog::Log(std::string("Sign In StatusCode: ") + ToString(status));
    if (status == SignInStatus::Canceled) {
        engine::Prefs::SetInt(PrefsKey::GMS_LOGIN_SKIP, 1);
        if (forced) canceledForced_ = true;
    } else if (status == SignInStatus::Success) {
        canceledForced_ = forcedRetryUsed_ = false;
        PassSignInToCloud();
        engine::Prefs::SetInt(PrefsKey::GMS_LOGIN_SKIP, 0);
    }
    PopupManager::Instance()->UpdateAllPopup();
    PopupManager::Instance()->CloseLoading();
}

// Signs out of both the platform and the cloud, then refreshes open popups. The skip preference is
// not touched: after an earlier success it is 0, so the next SignInGamePlayService authenticates
// again.
void GPManager::SignOutFlow() {
    services().SignOut();
    if (CloudManager::HasInstance()) CloudManager::Instance()->SignOut();
    PopupManager::Instance()->UpdateAllPopup();
}

void GPManager::NativeSharing() {}

// ---- achievements and leaderboards ------------------------------------------------------------

double GPManager::AchievementProgress(const AchievementsData& row, int count) {
    // Percentage from 0 to 100. With totalStep 200, a count of 30 gives 15, and 250 gives 125,
    // which is cut to 100; a negative count gives 0. The cast comes before the division because 30
    // / 200 in integers would be 0.
    if (row.type == AchievementsData::Type::NONE || row.totalStep <= 0) return 0;
    double percent = static_cast<double>(std::max(count, 0)) / row.totalStep * 100.0;
    return std::min(percent, 100.0);
}

// When signed out this only starts a sign-in; the screen does not open by itself afterwards, so
// the player has to ask again. When signed in, current progress is sent off before the screen is
// opened.
void GPManager::ShowAchievements() {
    if (!IsLoginGMS()) {
        SignInNoSilent(false);
        return;
    }
    if (PlayerData* p = GameManager::Instance()->GetPlayerData()) UpdateAchievements(*p);
    services().ShowAchievementsUI();
}

void GPManager::UpdateAchievements(const PlayerData& playerData) {
    // The counts are taken now: the list may arrive later.
    int kills = playerData.comulativeKills;
    int waves = playerData.currentWaves;
    int survivors =
        GameManager::HasInstance() ? GameManager::Instance()->GetHasCharacterCount() : 0;
    // The rows are copied so that the callback needs nothing from the manager, which may be gone
    // by the time the list arrives.
    std::vector<AchievementsData> rows = achievementsDatas;
    services().LoadAchievements(
        [rows, kills, waves, survivors](std::vector<PlatformAchievement> list) {
            for (const PlatformAchievement& a : list) {
                // A completed achievement has nothing left to report.
                if (a.completed) continue;
                for (size_t i = 0; i < rows.size(); ++i) {
                    const AchievementsData& row = rows[i];
                    bool same = row.id == a.id;
                    DevLog::Log(std::to_string(i) + "//" + row.id + "//" + Bool(same) + "//" +
                                std::to_string(static_cast<int>(row.type)));
                    if (!same) continue;
                    DevLog::Log(std::to_string(static_cast<int>(row.type)) + "//" +
                                std::to_string(a.percentCompleted));
                    int count = 0;
                    switch (row.type) {
                        case AchievementsData::Type::KILL_ZOMBIE:
                            count = kills;
                            break;
                        case AchievementsData::Type::STAGE_CLEAR:
                            count = waves;
                            break;
                        case AchievementsData::Type::COLLECT_CHARACTER:
                            count = survivors;
                            break;
                        // The count stays 0 and AchievementProgress returns 0 for this type, so a
                        // progress of 0 is still reported.
                        case AchievementsData::Type::NONE:
                            break;
                    }
                    GPManager::services().ReportProgress(a.id, AchievementProgress(row, count));
                    // The first row with a matching id wins; a later duplicate is never used.
                    break;
                }
            }
        });
}

// Same pattern as ShowAchievements: signed out, it only starts the sign-in.
void GPManager::ShowLeaderboards() {
    if (!IsLoginGMS()) {
        SignInNoSilent(false);
        return;
    }
    if (PlayerData* p = GameManager::Instance()->GetPlayerData()) UpdateLeaderboard(*p);
    services().ShowLeaderboardUI();
}

// Sends the record's values as they stand, without comparing them with scores sent earlier.
void GPManager::UpdateLeaderboard(const PlayerData& playerData) {
    services().ReportScore(playerData.comulativeKills, killLeaderboardId);
    services().ReportScore(playerData.clearWaves, stageLeaderboardId);
}

// ---- saved games: the cover -------------------------------------------------------------------

void GPManager::SaveScreenshot(std::function<void()> action) {
    // Returns before the picture exists. Work that needs the cover belongs in `action`, which runs
    // once the capture has been handled.
    StartCoroutine(TakeScreenshot(std::move(action)));
}

// Copies the first rows of the capture into a cover of about 1024:700, since 0.0009765625 is
// 1/1024. A screen 1024 wide gives 700 rows; 1920 gives 1.875 * 700 = 1312.5, rounded down to
// 1312. If the capture is only 1080 high, the cover gets 1080 rows. Returns null when there would
// be no pixels at all.
std::shared_ptr<engine::Texture2D> GPManager::CutCover(const engine::Texture2D& capture,
                                                       int screenWidth) {
    int rows =
        static_cast<int>(std::floor(static_cast<float>(screenWidth) * 0.0009765625f * 700.f));
    // Only what the capture holds: no rows or columns without a source.
    int w = std::min(screenWidth, capture.width());
    int h = std::min(rows, capture.height());
    if (w <= 0 || h <= 0) return nullptr;
    auto cover = std::make_shared<engine::Texture2D>(w, h);
    for (int y = 0; y < h; ++y) {
        // Source and target rows can differ in length, as the cover may be narrower than the
        // capture, so each offset uses its own image's width. Pixels are four bytes.
        const uint8_t* src = capture.pixels() + static_cast<size_t>(y) * capture.width() * 4;
        uint8_t* dst = cover->pixels() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            dst[x * 4 + 0] = src[x * 4 + 0];
            dst[x * 4 + 1] = src[x * 4 + 1];
            dst[x * 4 + 2] = src[x * 4 + 2];
            dst[x * 4 + 3] = 255;  // RGB: no transparency
        }
    }
    cover->MarkChanged();
    return cover;
}

// Waits for the end of the frame so that the capture holds the finished picture. If no cover can
// be cut, the previous savedImage stays. `action` runs in either case, so a caller waiting for it
// is not left hanging.
engine::Routine GPManager::TakeScreenshot(std::function<void()> action) {
    co_await engine::WaitForEndOfFrame{};
    engine::Texture2D capture = engine::ScreenQueries::Capture();
    if (std::shared_ptr<engine::Texture2D> cover = CutCover(capture, engine::Screen::width())) {
        // Kept for SaveGame, which encodes it as the slot's cover. It is a separate copy, so the
        // full capture can be dropped here.
        savedImage = cover;
        if (engine::Image* display = m_Display.get())
            display->SetSprite(
                engine::Sprite::Create(cover, engine::Rect(0, 0, static_cast<float>(cover->width()),
                                                           static_cast<float>(cover->height()))));
    }
    if (action) action();
}

// ---- saved games: choosing and loading --------------------------------------------------------

void GPManager::ShowSaveGame() {
    // One screen serves both loading and saving; OnSavedGameSelected tells them apart by whether a
    // slot comes back.
    engine::Ref<GPManager> self(this);
    services().ShowSelectSavedGameUI(
        "Select saved game", 5, true, true,
        [self](SelectUIStatus status, std::optional<SavedGameSlot> slot) {
            if (self) self->OnSavedGameSelected(status, std::move(slot));
        });
}

// A selected status with a slot means load that slot; a selected status without one means save
// into a new slot. Any other status ends here, before the loading popup is shown.
void GPManager::OnSavedGameSelected(SelectUIStatus status, std::optional<SavedGameSlot> slot) {
    DevLog::Log(std::string("OnSavedGameSelected status : ") + ToString(status) +
                " || game : " + (slot ? slot->filename : std::string("null")));
    if (status != SelectUIStatus::SavedGameSelected) return;
    PopupManager::Instance()->Loading();
    engine::Ref<GPManager> self(this);
    if (slot) {
        DevLog::Log(std::string("game.IsOpen : ") + Bool(slot->isOpen));
        // Reading needs an open slot, so one that is already open skips the opening step.
        if (slot->isOpen) {
            LoadGameData(*slot);
            return;
        }
        // The slot returned by the opening, not the one chosen on the screen, is passed on to the
        // read.
        services().OpenWithAutomaticConflictResolution(
            slot->filename, [self](SavedGameStatus s, SavedGameSlot opened) {
                if (self)
                    self->OpenWithConflictResolution(s, opened);
                else
                    PopupManager::Instance()->CloseLoading();
            });
        return;
    }
    // The existing names are needed to work out an unused one.
    services().FetchAllSavedGames([self](SavedGameStatus s, std::vector<SavedGameSlot> slots) {
        if (self)
            self->FetchedAllDatas(s, slots);
        else
            PopupManager::Instance()->CloseLoading();
    });
}

// On success the loading popup stays up, because OnSavedGameDataRead closes it after the read.
void GPManager::OpenWithConflictResolution(SavedGameStatus status, const SavedGameSlot& slot) {
    DevLog::Log(std::string("OpenWithConflictResolution status : ") + ToString(status));
    if (status == SavedGameStatus::Success)
        LoadGameData(slot);
    else
        PopupManager::Instance()->CloseLoading();
}

// Expects an open slot. Both callers see to that: one tests isOpen, the other comes from a
// successful opening.
void GPManager::LoadGameData(const SavedGameSlot& slot) {
    engine::Ref<GPManager> self(this);
    services().ReadBinaryData(slot, [self](SavedGameStatus s, std::vector<uint8_t> bytes) {
        if (self)
            self->OnSavedGameDataRead(s, bytes);
        else
            PopupManager::Instance()->CloseLoading();
    });
}

// Record to JSON, then enciphered. ReadSaveBytes undoes these steps in reverse, so the two must
// change together or existing saves can no longer be read.
std::vector<uint8_t> GPManager::SaveBytes(const PlayerData& record) {
    std::string cipher = SaveCipher::EncryptBytes(PlayerDataToJson(record));
    return {cipher.begin(), cipher.end()};
}

// Turns slot bytes into a record without touching the running game. On failure it returns nullopt
// and puts the reason in `why`; on success `why` is left alone.
std::optional<PlayerData> GPManager::ReadSaveBytes(const std::vector<uint8_t>& bytes,
                                                   std::string& why) {
    if (bytes.empty()) {
        why = "the slot is empty";
        return std::nullopt;
    }
    std::optional<std::string> text = SaveCipher::DecryptBytes(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!text) {
        why = "the slot does not decipher";
        return std::nullopt;
    }
    // Text that deciphers can still be malformed JSON or hold wrong types. Catching the exception
    // here turns a damaged slot into an ordinary refusal instead of letting it escape into the
    // service's callback.
    try {
        std::optional<PlayerData> record = PlayerDataFromJson(*text);
        if (!record) why = "the slot holds no record";
        return record;
    } catch (const std::exception& e) {
        why = std::string("the slot is not a player record: ") + e.what();
        return std::nullopt;
    }
}

// The loading popup is closed before anything is tested, so no early return can leave it up. The
// length logged is what the bytes would take as base64: 10 bytes give (10 + 2) / 3 * 4 = 16
// characters.
void GPManager::OnSavedGameDataRead(SavedGameStatus status, const std::vector<uint8_t>& bytes) {
    PopupManager* popups = PopupManager::Instance();
    popups->CloseLoading();
    DevLog::Log(std::string("OnSavedGameDataRead   status : ") + ToString(status));
    if (status != SavedGameStatus::Success) return;
    // The saved game itself is never logged: it is the player's whole record.
    DevLog::Log("base64Text : " + std::to_string((bytes.size() + 2) / 3 * 4) + " characters");
    std::string why;
    std::optional<PlayerData> read = ReadSaveBytes(bytes, why);
    if (!read) {
        engine::Debug::LogError("GPManager: saved game refused: " + why);
        popups->Message(TextManager::Get("fail_load_data"));
        return;
    }
    // Shared ownership keeps the record alive until the player answers the question below, long
    // after this method has returned.
    auto record = std::make_shared<PlayerData>(std::move(*read));
    GameManager* gm = GameManager::Instance();
    // From the title the record is adopted without asking, and it must be set before the move to
    // the town, which starts from it.
    if (gm->CurrentScene() == GameManager::Scene::TITLE) {
        gm->SetPlayerData(record);
        if (gm->gameUIManager) gm->gameUIManager->GoTitleToTown();
        return;
    }
    // Elsewhere a game is running and would be replaced, so the player confirms first; declining
    // leaves it as it was. InitGameData follows SetPlayerData so that the game is set up again
    // from the new record.
    popups->Message(TextManager::Get("warning_data_load"), true, [record](bool confirm) {
        if (!confirm) return;
        GameManager* g = GameManager::Instance();
        g->SetPlayerData(record);
        g->InitGameData();
        PopupManager::Instance()->Message(TextManager::Get("success_load_data"));
    });
}

// ---- saved games: saving ----------------------------------------------------------------------

int GPManager::NextSlotIndex(const std::vector<SavedGameSlot>& slots) {
    // One more than the highest number in use; gaps are not filled. "Vosk_0" and "Vosk_4" give 5,
    // and an empty list gives 0.
    int index = 0;
    for (const SavedGameSlot& s : slots) {
        std::string rest = s.filename;
        // Removes the prefix wherever it occurs, so "Vosk_Vosk_3" counts as 3. A bare "7" counts
        // as well, which can only push the result higher.
        for (size_t at; (at = rest.find(kSlotPrefix)) != std::string::npos;)
            rest.erase(at, std::char_traits<char>::length(kSlotPrefix));
        // Only a whole number counts; names the game never makes are passed over.
        if (rest.empty() || rest.size() > 9 ||
            !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // At most nine digits get this far, so the value is no more than 999999999 and neither
        // stoi nor the + 1 can overflow an int.
        int n = std::stoi(rest);
        if (n >= index) index = n + 1;
    }
    return index;
}

// The index is worked out before the status is tested only so that the log can show it; after a
// failure it is not used.
void GPManager::FetchedAllDatas(SavedGameStatus status, const std::vector<SavedGameSlot>& slots) {
    std::string list;
    for (const SavedGameSlot& s : slots) list += (list.empty() ? "" : ",") + s.filename;
    int index = NextSlotIndex(slots);
    DevLog::Log(std::string("FetchedAllDatas status : ") + ToString(status) + " || game : [" +
                list + "] || currentIdx : " + std::to_string(index));
    // Without the list the next index is unknown: writing would risk an existing slot.
    if (status != SavedGameStatus::Success) {
        PopupManager::Instance()->CloseLoading();
        PopupManager::Instance()->Message(TextManager::Get("fail_save_data"));
        return;
    }
    engine::Ref<GPManager> self(this);
    services().OpenWithAutomaticConflictResolution(kSlotPrefix + std::to_string(index),
                                                   [self](SavedGameStatus s, SavedGameSlot slot) {
                                                       if (self)
                                                           self->CreateSaveData(s, slot);
                                                       else
                                                           PopupManager::Instance()->CloseLoading();
                                                   });
}

void GPManager::CreateSaveData(SavedGameStatus status, const SavedGameSlot& slot) {
    DevLog::Log(std::string("CreateSaveData status : ") + ToString(status) +
                " || game : " + slot.filename);
    if (status != SavedGameStatus::Success) {
        PopupManager::Instance()->CloseLoading();
        return;
    }
    GameManager* gm = GameManager::Instance();
    PlayerData* record = gm->GetPlayerData();
    if (!record) {
        PopupManager::Instance()->CloseLoading();
        PopupManager::Instance()->Message(TextManager::Get("fail_save_data"));
        return;
    }
    // Must come before SaveBytes: the total inside the enciphered record and the played time
    // stored with the slot are then the same number.
    record->playTime += gm->GetPlayTime();
    SaveGame(slot, SaveBytes(*record), record->playTime);
}

// Local date and 24-hour time joined by a slash. "%x" follows the locale and may contain slashes
// itself, so the text is for display and not for parsing. localtime_r fills the caller's own
// struct instead of a shared static one.
std::string GPManager::SaveDescription() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32] = {}, time[16] = {};
    std::strftime(date, sizeof date, "%x", &local);
    std::strftime(time, sizeof time, "%H:%M", &local);
    return std::string(date) + "/" + time;
}

void GPManager::SaveGame(const SavedGameSlot& slot, const std::vector<uint8_t>& bytes,
                         int64_t playedTime) {
    DevLog::Log("SaveGame playTime : " + std::to_string(playedTime) + " || " +
                std::to_string(bytes.size()) + " bytes");
    SavedGameUpdate update;
    update.playedTimeSeconds = playedTime;
    update.description = SaveDescription();
    // The cover is optional: without a screenshot, or if encoding fails, the game is saved without
    // it. savedImage is not cleared, so a later save without a new capture uses the same picture.
    if (savedImage) {
        std::vector<uint8_t> png;
        if (engine::EncodePNG(*savedImage, png)) update.coverPng = std::move(png);
    }
    engine::Ref<GPManager> self(this);
    services().CommitUpdate(slot, update, bytes, [self](SavedGameStatus s, SavedGameSlot written) {
        if (self)
            self->OnSavedGameWritten(s, written);
        else
            PopupManager::Instance()->CloseLoading();
    });
}

// End of the saving chain. The loading popup is closed before the result is shown.
void GPManager::OnSavedGameWritten(SavedGameStatus status, const SavedGameSlot&) {
    PopupManager::Instance()->CloseLoading();
    PopupManager::Instance()->Message(TextManager::Get(
        status == SavedGameStatus::Success ? "success_save_data" : "fail_save_data"));
}

// ---- notifications ----------------------------------------------------------------------------

void GPManager::OnApplicationPause(bool paused) {
    // Reminders are wanted only while the player is away, so coming back cancels them all and the
    // next pause plans them afresh from the current state.
    if (!paused) {
        notifications().CancelAllNotifications();
        return;
    }
    // A missing setting counts as off.
    if (engine::Prefs::HasKey(PrefsKey::LOCAL_PUSH) &&
        engine::Prefs::GetInt(PrefsKey::LOCAL_PUSH) == 1)
        ScheduleNotification();
}

std::chrono::system_clock::time_point GPManager::FireTime(int64_t seconds) {
    // The device shows them by its own clock, whatever the network clock says.
    return std::chrono::system_clock::now() + std::chrono::seconds(seconds);
}

// Only builds the list; ScheduleNotification sends it. Times are seconds from now, and entries
// from the game's state are added only if some time remains, so finished work is not announced.
std::vector<GPManager::PlannedNotification> GPManager::PlanNotifications(bool inTitle) {
    std::vector<PlannedNotification> plan;
    GameManager* gm = GameManager::Instance();
    // Added before the title check, so test mode gets this entry in the title as well.
    if (gm->TESTMODE) plan.push_back({"SomeTitle", "SomeText", 5, engine::Color(1, 0, 0, 1)});
    if (inTitle) return plan;
    std::string title = TextManager::Get("title");
    auto add = [&](std::string text, int64_t s) {
        plan.push_back({title, std::move(text), s, {}});
    };
    if (notiCompleteHeal) {
        int64_t s = gm->GetHealTotalTime();
        if (s > 0) add(TextManager::Get("noti_complete_heal"), s);
    }
    // The building manager may not exist, in which case both building sections are passed over.
    BuildingManager* bm = BuildingManager::HasInstance() ? BuildingManager::Instance() : nullptr;
    if (notiCompleteUpgrade && bm)
        for (Building::Data* b : bm->GetUpgradingBuildings()) {
            // finishTime is a moment on the game clock. Turned into a remaining time it no longer
            // depends on that clock: finishing at 1000 with the clock at 940 gives 60, which
            // FireTime adds to the device's own time.
            int64_t s = b->currentData->finishTime - GameClock::CurrentTime();
            if (s > 0)
                add(TextFormat::Format(TextManager::Get("noti_complete_upgrade"),
                                       bm->GetName(b->modelData.type)),
                    s);
        }
    if (notiCompleteProduce && bm)
        for (Building::Data* b : bm->GetProducingBuildings()) {
            BuildingObject* obj = b->obj.get();
            // The remaining production time comes from the building's object, so a building
            // without one is skipped.
            if (!obj) continue;
            int64_t s = obj->RemainTimeFullCharge();
            if (s > 0)
                add(TextFormat::Format(TextManager::Get("noti_complete_produce"),
                                       TextManager::Get(LowerEnumName(b->modelData.productType))),
                    s);
        }
    if (notiCompleteScavenger) {
        int64_t s = gm->GetScavengerRemain(gm->GetCurrentScavengerData());
        if (s >= 1) add(TextManager::Get("noti_complete_scavenger"), s);
    }
    return plan;
}

// Adds to whatever is already scheduled and cancels nothing itself; it relies on the cancelling
// done when the app resumes.
void GPManager::ScheduleNotification() {
    bool inTitle = GameManager::Instance()->CurrentScene() == GameManager::Scene::TITLE;
    for (const PlannedNotification& p : PlanNotifications(inTitle)) {
        LocalNotification n;
        n.title = p.title;
        n.text = p.text;
        n.smallIcon = "icon_0";
        n.fireTime = FireTime(p.seconds);
        n.channelId = kChannelId;
        n.color = p.color;
        notifications().SendNotification(n);
    }
}

ENGINE_COMPONENT(GPManager, "GPManager", ENGINE_FIELD(GPManager, achievementsDatas),
                 ENGINE_FIELD(GPManager, clientId), ENGINE_FIELD(GPManager, killLeaderboardId),
                 ENGINE_FIELD(GPManager, stageLeaderboardId), ENGINE_FIELD(GPManager, m_Display),
                 ENGINE_FIELD(GPManager, mipLevel), ENGINE_FIELD(GPManager, notiCompleteHeal),
                 ENGINE_FIELD(GPManager, notiCompleteUpgrade),
                 ENGINE_FIELD(GPManager, notiCompleteProduce),
                 ENGINE_FIELD(GPManager, notiCompleteScavenger));

}  // namespace vosk

namespace engine {
// Reads one achievement row. A missing key leaves the value already in `v`, while a row that is
// not an object, or an id that is not a string, throws. The step count is not checked here:
// Initialze drops rows where it is not positive.
void FieldTraits<vosk::GPManager::AchievementsData>::Read(vosk::GPManager::AchievementsData& v,
                                                          const nlohmann::json& j,
                                                          ReadContext& ctx) {
    if (!j.is_object()) throw std::runtime_error("expected an achievement row object");
    if (j.contains("id")) v.id = j["id"].get<std::string>();
    if (j.contains("type"))
        FieldTraits<vosk::GPManager::AchievementsData::Type>::Read(v.type, j["type"], ctx);
    if (j.contains("totalStep")) FieldTraits<int>::Read(v.totalStep, j["totalStep"], ctx);
}
}  // namespace engine
