/// The game's one client of the arena's hosted database and its sign-in. Every call goes to the
/// backend (CloudBackend) on the manager's own worker thread, one at a time; each result is
/// queued and handed to the main thread once a frame (Update), where the callback runs and any
/// follow-up is sent. Callers therefore only ever see their callbacks on the main thread.
///
/// Ranks and fight locks are written by the store alone: a first entry is ranked by the store,
/// a fight is one claim over both records and one finish with the claim's id. Writes are sent and
/// not awaited; their failures are logged. A fight's finish alone reports its answer (counted,
/// kept by a busy store for later, or not sent), so that the player can be told.
///
/// Sections: set-up and frame - sign-in - records and lists - fights - fight gate - deploy and
/// listeners - bots.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Singleton.h"
#include "modes/PlayerArenaData.h"
#include "platform/core/Routine.h"
#include "services/CloudBackend.h"

namespace vosk {

struct ArenaModelData;

class CloudManager : public Singleton<CloudManager> {
public:
    using RecordCallback = std::function<void(const PlayerArenaData&)>;
    using ListCallback = std::function<void(const std::vector<PlayerArenaData>&)>;
    /// The claim's outcome: granted with both fresh records, or refused (records unchanged).
    using ClaimCallback = std::function<void(bool granted, const PlayerArenaData& player,
                                             const PlayerArenaData& enemy)>;
    /// The store's answer to a finish: counted, refused (late, not this fight), delayed (kept
    /// by the store, counted later) or failed.
    using FinishCallback = std::function<void(const CloudFinishReply& reply)>;

    // ---- set-up and frame --------------------------------------------------------------------

    ~CloudManager() override;
    void Awake() override;
    /// Hands the queued results to their callbacks.
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    /// The backend in use; made on first use when none was given: the shared server named by
    /// the setting VOSK_ARENA_SERVER (signed in with the identity in the player's data folder),
    /// else the embedded store in the data folder, seeded with GameManager::arenaBotDatas.
    CloudBackend* backend();
    /// The shared server's store for the identity kept in `dataFolder` (made there when new); a
    /// store that answers Failed to everything when that identity cannot be had.
    static std::shared_ptr<CloudBackend> MakeSharedStore(const std::string& url,
                                                         const std::string& dataFolder);
    /// Serves from `backend` from now on (a shared service, or a test's store). Results still
    /// queued for the old one are dropped.
    void UseBackend(std::shared_ptr<CloudBackend> backend);
    /// Waits until the worker has nothing left to do and hands over what it queued (tests, and
    /// the quit path).
    void Flush();
    /// The text key that says why the store does not answer (the lobby's time-outs).
    const char* TroubleTextKey() const;

    // ---- sign-in -----------------------------------------------------------------------------

    void SignIn(const std::string& serverAuthCode);
    void SignOut();
    /// A sign-in has completed and its user is recorded.
    bool IsSignedIn() const;
    /// The signed-in user, once recorded.
    const std::optional<CloudUser>& user() const { return user_; }

    // ---- records and lists -----------------------------------------------------------------

    /// The stored record of `record.id`, or, when there is none, `record` entered with the
    /// store's next rank (level, id and name filled first). Nothing on failure.
    void GetCurrentUserData(PlayerArenaData record, RecordCallback callback);
    /// Writes the player's level and name (the headquarters level, the signed-in user).
    void UpdateUserData(PlayerArenaData& record);
    /// The first 20 by rank; an empty list on failure.
    void GetTopRankList(ListCallback callback);
    /// At most `count` records drawn from the ranks highRank <= r < lowRank, ascending rank.
    void GetFightList(int count, int64_t highRank, int64_t lowRank, ListCallback callback);
    /// The stored record of `record.id`; nothing when missing or failed.
    void CheckFighting(const PlayerArenaData& record, RecordCallback callback);

    // ---- fights ------------------------------------------------------------------------------

    /// A lock stamp is live now (standard time): at least 1 and younger than fightTimeLimit.
    bool IsFighting(int64_t stamp) const;
    /// Locks both records for one fight in one step; the granted fight's id is kept for
    /// FinishFighting.
    void ClaimFighting(const PlayerArenaData& player, const PlayerArenaData& enemy,
                       ClaimCallback callback);
    /// Ends the kept fight: on a win in time, the store exchanges the ranks when the enemy is
    /// still ranked above; the player's lock is cleared either way. `done` hears the store's
    /// answer on the main thread (not called when no fight was claimed).
    void FinishFighting(bool playerWin, PlayerArenaData& player, PlayerArenaData& enemy,
                        FinishCallback done = {});
    /// The id of the claimed fight not finished yet; 0 when none.
    int64_t currentFightId() const { return fightId_; }
    /// How the last claim was answered: Refused is a live lock, Failed the store not reached.
    CloudStatus lastClaimStatus() const { return lastClaimStatus_; }

    // ---- fight gate --------------------------------------------------------------------------

    /// Tell the store of a paid reset of today's fight count / removal of the cool-down (the
    /// game took the coins); the shared server holds a gate of its own.
    void RechargeFightCount();
    void ClearFightCoolTime();

    // ---- deploy and listeners -------------------------------------------------------------

    /// Writes the record's cell under `key`, or removes the stored one when the record has none.
    void ChangeDeploy(const PlayerArenaData& record, const std::string& key);
    /// Delivers the record of `record.id` after every change; one callback for all, and one
    /// listener per id however often this is called.
    void AddPlayerDataChanged(const PlayerArenaData& record, RecordCallback callback);
    void RemovePlayerDataChanged(const PlayerArenaData& record);
    /// Rewrites the first stored cell holding this survivor with its current stats.
    void PlayerCharacterLevelup(const Character::Data& survivor);

    // ---- bots --------------------------------------------------------------------------------

    /// Waits 5 s, then writes each of GameManager::arenaBotDatas, 1 s apart.
    engine::Routine SetBotData();
    void SetBotData(const ArenaModelData& definition);

    /// How long a fight lock stays live, in seconds.
    int fightTimeLimit = 60;
    /// Most rank queries one opponent search sends.
    int fightListMaxQueries = 32;

private:
    using Job = std::function<void(CloudBackend&)>;
    /// Runs `job` on the worker; `done` on the main thread afterwards (Update).
    void Post(Job job);
    void Complete(std::function<void()> done);
    void Worker();
    void StopWorker();
    void NextFightQuery(int64_t search);
    void EndFightSearch();

    std::shared_ptr<CloudBackend> backend_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::vector<std::function<void()>> done_;
    /// Bumped when the backend changes: results of an older one are dropped.
    int64_t generation_ = 0;

    std::optional<CloudUser> user_;

    int64_t fightId_ = 0;
    CloudStatus lastClaimStatus_ = CloudStatus::Ok;

    // The running opponent search.
    int64_t search_ = 0;
    int fightListCount_ = 0;
    int64_t fightHigh_ = 0, fightLow_ = 0;
    int fightQueries_ = 0;
    std::set<int64_t> tried_;
    std::vector<PlayerArenaData> currentFightList_;
    std::mt19937 rng_{std::random_device{}()};
    ListCallback fightListCallback_;

    RecordCallback playerDataChangedCallback_;
    std::map<std::string, int64_t> listeners_;
};

}  // namespace vosk
