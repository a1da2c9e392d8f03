// Sections: set-up and frame - worker - sign-in - records and lists - opponent search - fights -
// fight gate - deploy and listeners - bots.
#include "services/CloudManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "foundation/GameClock.h"
#include "foundation/GameSetting.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/SaveManager.h"
#include "modes/ArenaModelData.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "services/ArenaIdentity.h"
#include "services/EmbeddedArenaStore.h"
#include "services/GPManager.h"
#include "services/SharedArenaStore.h"

namespace vosk {

namespace {
constexpr int kTopCount = 20;

/// How long the embedded store waits for another program's lock on its file (the setting, in
/// milliseconds, else the store's own default).
ArenaStoreOptions EmbeddedStoreOptions() {
    // An unset setting keeps the default silently. Otherwise the whole text must be a number from
    // 0 to 600000: "250" is taken, while "250ms" stops the parse before the end and "-5" is out of
    // range, so both give a warning and the default.
    ArenaStoreOptions options;
    std::string ms = GameSettingText("VOSK_ARENA_BUSY_MS", "arenaStoreBusyMs");
    char* end = nullptr;
    long value = ms.empty() ? -1 : std::strtol(ms.c_str(), &end, 10);
    if (value >= 0 && value <= 600000 && end && *end == '\0')
        options.busyMs = static_cast<int>(value);
    else if (!ms.empty())
        engine::Debug::LogWarning("arena: arenaStoreBusyMs \"" + ms + "\" is not a number of ms");
    return options;
}
}  // namespace

// ---- set-up and frame -------------------------------------------------------------------------

void CloudManager::Awake() {
    Singleton::Awake();
    engine::DontDestroyOnLoad(gameObject());
}

// Stopping is repeated here, in OnDestroy and in OnApplicationQuit, because whichever comes first
// must end the thread before the members it uses are gone. A later call finds no thread, store or
// listeners left.
CloudManager::~CloudManager() {
    StopWorker();
}

void CloudManager::OnDestroy() {
    StopWorker();
    Singleton::OnDestroy();
}

void CloudManager::OnApplicationQuit() {
    StopWorker();
    Singleton::OnApplicationQuit();
}

// Runs the results that jobs and listeners have queued, on the thread that calls it. The list is
// swapped out under the lock and run outside it, because a result may post a new job, which takes
// the same lock. Results queued meanwhile wait for the next call.
void CloudManager::Update() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        if (done_.empty()) return;
        ready.swap(done_);
    }
    for (auto& done : ready) done();
}

// The store is made at first need, not at start-up, so settings and bot tables are read only then.
// Must not be called with the mutex held: UseBackend takes it.
CloudBackend* CloudManager::backend() {
    if (!backend_) {
        std::string dir = engine::Application::persistentDataPath();
        // A shared server when the setting names one; the embedded store otherwise.
        if (std::string server = GameSettingText("VOSK_ARENA_SERVER", "arenaServer");
            !server.empty()) {
            UseBackend(MakeSharedStore(server, dir));
            return backend_.get();
        }
        std::vector<PlayerArenaData> bots;
        if (GameManager::HasInstance())
            for (const ArenaModelData& d : GameManager::Instance()->arenaBotDatas.data)
                bots.emplace_back(d);
        // Without a data folder SQLite's in-memory database is used, which lasts no longer than
        // its connection.
        std::string path =
            dir.empty() ? ":memory:" : (std::filesystem::path(dir) / "arena.db").string();
        UseBackend(std::make_shared<EmbeddedArenaStore>(
            path, std::move(bots), EmbeddedArenaStore::Clock{}, EmbeddedStoreOptions()));
    }
    return backend_.get();
}

// With no usable identity the result is a store built from the error text, not the embedded store:
// a player who set a server is not moved to a local ranking unnoticed.
std::shared_ptr<CloudBackend> CloudManager::MakeSharedStore(const std::string& url,
                                                            const std::string& dataFolder) {
    std::string error;
    std::optional<ArenaIdentity> identity = ArenaIdentity::LoadOrCreate(dataFolder, error);
    if (!identity) {
        engine::Debug::LogError("arena: " + error);
        return SharedArenaStore::Unusable(std::move(error));
    }
    engine::Debug::Log("arena: the shared server is in use");
    return std::make_shared<SharedArenaStore>(url, std::move(*identity));
}

// Switches stores. Flush first lets posted jobs finish on the old store and hands their results
// over; then everything tied to that store is dropped under one lock: late results, listener
// tokens and the fight id. Raising the generation makes listeners of the old store that still fire
// discard their record. Listeners are not carried over, so AddPlayerDataChanged must be called
// again.
void CloudManager::UseBackend(std::shared_ptr<CloudBackend> backend) {
    Flush();
    std::shared_ptr<CloudBackend> old;
    std::map<std::string, int64_t> listening;
    {
        std::lock_guard lock(mutex_);
        old = std::move(backend_);
        backend_ = std::move(backend);
        ++generation_;
        done_.clear();
        listening.swap(listeners_);
        fightId_ = 0;
    }
    // Outside the lock: a listener of the old store may be waiting for it right now, and the
    // old store may wait for that listener to finish.
    if (old)
        for (const auto& [id, token] : listening) old->Unlisten(token);
}

const char* CloudManager::TroubleTextKey() const {
    return backend_ ? backend_->TroubleTextKey() : "connection_failed";
}

// Blocks until no job is queued or running and no result is left to deliver. It must not run on
// the worker, which would wait for its own job to end.
void CloudManager::Flush() {
    // A handed-over result may send a follow-up (the next opponent query): go on until quiet.
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // The busy flag covers a job already taken off the queue. Without a worker thread
            // nothing could signal, so that case ends the wait too.
            idle_.wait(lock, [this] { return (jobs_.empty() && !busy_) || !worker_.joinable(); });
            if (done_.empty()) return;
        }
        Update();
    }
}

// ---- worker -----------------------------------------------------------------------------------

void CloudManager::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        // Checked before backend() as well as after: otherwise a call during shutdown would open a
        // new store after the old one was let go.
        if (stop_) return;
    }
    backend();
    std::lock_guard lock(mutex_);
    if (stop_) return;
    // Started on first use: a manager made before any scene runs has no Awake yet.
    if (!worker_.joinable()) worker_ = std::thread([this] { Worker(); });
    jobs_.push_back(std::move(job));
    wake_.notify_one();
}

// The way back from the worker: jobs wrap what touches the manager's main-thread state, such as
// the user, the search or the fight id, in a function that Update runs later.
void CloudManager::Complete(std::function<void()> done) {
    std::lock_guard lock(mutex_);
    done_.push_back(std::move(done));
}

void CloudManager::Worker() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        // The wait ends for a stop or a job, so an empty queue here means stop.
        if (jobs_.empty()) break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The copied pointer keeps the store alive for the whole job. The lock is released while
        // the job runs, since Complete and the store's listeners need it and a slow store must not
        // block Post or Update.
        std::shared_ptr<CloudBackend> backend = backend_;
        lock.unlock();
        if (backend) job(*backend);
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

// Jobs not yet begun are discarded, but a running one is waited for, so this can take as long as
// one store call. The join is done without the lock, which the worker needs again to finish its
// job.
void CloudManager::StopWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
        wake_.notify_all();
    }
    if (worker_.joinable()) worker_.join();
    std::shared_ptr<CloudBackend> backend;
    std::map<std::string, int64_t> listening;
    {
        std::lock_guard lock(mutex_);
        backend = std::move(backend_);
        listening.swap(listeners_);
    }
    // The store's listeners may call back into a manager that is gone: they are removed, and
    // the store let go, outside the lock, which a listener in flight may be waiting for.
    if (backend)
        for (const auto& [id, token] : listening) backend->Unlisten(token);
}

// ---- sign-in ----------------------------------------------------------------------------------

void CloudManager::SignIn(const std::string& serverAuthCode) {
    // This branch posts nothing: without a code the store cannot sign in, so the call ends after
    // asking for one.
    if (serverAuthCode.empty() && backend()->NeedsServerAuthCode()) {
        // A store that needs a code: ask the game services for one, interactively.
        GPManager::Instance()->SignInNoSilent(true);
        return;
    }
    Post([this, serverAuthCode](CloudBackend& b) {
        std::optional<CloudUser> signedIn = b.SignIn(serverAuthCode);
        Complete([this, signedIn] {
            if (!signedIn) {
                engine::Debug::LogWarning("arena sign-in failed");
                return;
            }
            // Set only on the main thread, after the store has agreed, so IsSignedIn stays false
            // while the job is under way and after a failure.
            user_ = signedIn;
            engine::Debug::Log("User signed in successfully: " + signedIn->displayName + " (" +
                               signedIn->id + ")");
        });
    });
}

void CloudManager::SignOut() {
    Post([](CloudBackend& b) { b.SignOut(); });
    user_.reset();
}

bool CloudManager::IsSignedIn() const {
    return user_.has_value();
}

// ---- records and lists ------------------------------------------------------------------------

void CloudManager::UpdateUserData(PlayerArenaData& record) {
    if (const PlayerData* p =
            GameManager::HasInstance() ? GameManager::Instance()->GetPlayerData() : nullptr)
        if (auto hq = p->buildingDatas.find(1); hq != p->buildingDatas.end())
            record.level = hq->second.level;
    if (user_) {
        record.id = user_->id;
        record.nickName = user_->displayName;
    }
    if (record.id.empty()) return;
    Post([id = record.id, level = record.level, name = record.nickName](CloudBackend& b) {
        CloudWriteReply r = b.WriteProfile(id, level, name);
        // NotFound is not worth a warning: a player who has not entered the arena has no record to
        // update yet.
        if (r.status != CloudStatus::Ok && r.status != CloudStatus::NotFound)
            engine::Debug::LogWarning("arena profile not written: " + r.error);
    });
}

// Reads or creates the player's stored record. UpdateUserData has already queued the profile
// write, so an existing record gets its new level and name before Enter returns it; for a new
// player that write finds nothing and Enter stores the same values. On failure the callback is not
// called.
void CloudManager::GetCurrentUserData(PlayerArenaData record, RecordCallback callback) {
    if (record.id.empty()) return;
    // A new entry carries the player's level, id and name; the store gives the rank.
    PlayerArenaData entry = record;
    std::string id = entry.id;
    UpdateUserData(entry);
    if (entry.id != id) return;  // another user signed in than the record belongs to
    Post([this, entry, callback](CloudBackend& b) {
        CloudRecordReply r = b.Enter(entry);
        if (r.status != CloudStatus::Ok) {
            engine::Debug::LogWarning("arena record not read: " + r.error);
            return;
        }
        Complete([callback, record = *r.record] {
            if (callback) callback(record);
        });
    });
}

void CloudManager::GetTopRankList(ListCallback callback) {
    Post([this, callback](CloudBackend& b) {
        CloudListReply r = b.FirstByRank(kTopCount);
        if (r.status != CloudStatus::Ok)
            engine::Debug::LogWarning("arena top list not read: " + r.error);
        // Called after a failure too, with the reply's list as it is, unlike the single-record
        // reads, which stay silent.
        Complete([callback, list = std::move(r.records)] {
            if (callback) callback(list);
        });
    });
}

void CloudManager::CheckFighting(const PlayerArenaData& record, RecordCallback callback) {
    if (record.id.empty()) return;
    Post([this, id = record.id, callback](CloudBackend& b) {
        CloudRecordReply r = b.Read(id);
        if (r.status != CloudStatus::Ok) return;
        Complete([callback, record = *r.record] {
            if (callback) callback(record);
        });
    });
}

// ---- opponent search --------------------------------------------------------------------------

void CloudManager::GetFightList(int count, int64_t highRank, int64_t lowRank,
                                ListCallback callback) {
    ++search_;  // replies of an older search are dropped
    fightListCount_ = count;
    fightListCallback_ = std::move(callback);
    currentFightList_.clear();
    tried_.clear();
    fightQueries_ = 0;
    fightHigh_ = static_cast<int32_t>(highRank);
    fightLow_ = static_cast<int32_t>(lowRank);
    NextFightQuery(search_);
}

void CloudManager::NextFightQuery(int64_t search) {
    if (search != search_) return;
    // Ends on enough records, a count of zero or less, an empty window or the query limit. The
    // callback still gets what was found, perhaps nothing.
    if (static_cast<int>(currentFightList_.size()) >= fightListCount_ || fightListCount_ <= 0 ||
        fightLow_ <= fightHigh_ || fightQueries_ >= fightListMaxQueries) {
        EndFightSearch();
        return;
    }
    // A rank not tried yet and not held by a listed record, uniformly.
    std::set<int64_t> taken = tried_;
    for (const auto& r : currentFightList_) taken.insert(r.rank);
    int64_t window = fightLow_ - fightHigh_;
    int64_t left = window;
    // Taken ranks outside the window must not lower the count of free ones, or the draw would miss
    // some.
    for (int64_t t : taken)
        if (t >= fightHigh_ && t < fightLow_) --left;
    if (left <= 0) {
        EndFightSearch();
        return;
    }
    // Draws the n-th free rank, so no retries are needed and each free rank is equally likely. For
    // window 10 to 15 with 11 and 13 taken, 3 are left; a pick of 1 passes 10, skips 11 and stops
    // at 12.
    int64_t pick = std::uniform_int_distribution<int64_t>(0, left - 1)(rng_);
    int64_t rank = fightHigh_;
    for (;; ++rank) {
        if (taken.count(rank)) continue;
        if (pick-- == 0) break;
    }
    tried_.insert(rank);
    ++fightQueries_;
    Post([this, rank, search](CloudBackend& b) {
        CloudListReply r = b.AtRank(rank);
        Complete([this, search, list = std::move(r.records)] {
            // The reply may arrive after a newer search began; its records must not mix with the
            // new list. A reply without records still used up a query and its rank.
            if (search != search_) return;
            for (const auto& rec : list) currentFightList_.push_back(rec);
            NextFightQuery(search);
        });
    });
}

void CloudManager::EndFightSearch() {
    std::vector<PlayerArenaData> list = std::move(currentFightList_);
    currentFightList_.clear();
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.rank < b.rank; });
    // Over the count: the best-ranked go first.
    int count = std::max(fightListCount_, 0);
    // One rank may hold several records, so the list can exceed the count. With count 3 and ranks
    // 4, 7, 9, 12 the record at 4 is dropped.
    if (static_cast<int>(list.size()) > count) list.erase(list.begin(), list.end() - count);
    ++search_;
    // The callback is moved out and the search closed before the call, so the callback can itself
    // start a new search without its state being wiped afterwards.
    ListCallback callback = std::move(fightListCallback_);
    fightListCallback_ = nullptr;
    if (callback) callback(list);
}

// ---- fights -----------------------------------------------------------------------------------

bool CloudManager::IsFighting(int64_t stamp) const {
    int64_t now = GameClock::CurrentStandardTime();
    return stamp >= 1 && now - stamp < fightTimeLimit;
}

// Asks the store to lock both records. The callback gets the store's fresh records when granted,
// else copies of those passed in. The granted fight id is kept for FinishFighting.
void CloudManager::ClaimFighting(const PlayerArenaData& player, const PlayerArenaData& enemy,
                                 ClaimCallback callback) {
    if (player.id.empty() || enemy.id.empty()) return;
    Post([this, player, enemy, callback, limit = fightTimeLimit](CloudBackend& b) {
        CloudClaimReply r = b.ClaimFight(player.id, enemy.id, limit);
        Complete([this, r, player, enemy, callback] {
            bool granted = r.status == CloudStatus::Ok && r.player && r.enemy;
            lastClaimStatus_ = granted ? CloudStatus::Ok : r.status;
            if (granted) fightId_ = r.fightId;
            // A refusal is an ordinary answer, such as an opponent already in a fight, so only
            // other failures are logged.
            if (!granted && r.status != CloudStatus::Refused)
                engine::Debug::LogWarning("arena fight not claimed: " + r.error);
            if (callback)
                callback(granted, granted ? *r.player : player, granted ? *r.enemy : enemy);
        });
    });
}

void CloudManager::FinishFighting(bool playerWin, PlayerArenaData& player, PlayerArenaData& enemy,
                                  FinishCallback done) {
    int64_t fight = fightId_;
    // Cleared before anything is sent, so a second call for the same fight does nothing. Without a
    // granted claim the id is 0, and the done callback is not called.
    fightId_ = 0;
    if (fight == 0 || player.id.empty() || enemy.id.empty()) return;
    // The caller's own copy is unlocked at once, without waiting for the store's answer.
    player.fightingTime = 0;
    Post([this, fight, playerWin, playerId = player.id, enemyId = enemy.id, limit = fightTimeLimit,
          done](CloudBackend& b) {
        CloudFinishReply r = b.FinishFight(fight, playerId, enemyId, playerWin, limit);
        // Tested before the status because a delayed reply also carries Failed, though its result
        // is not lost.
        if (r.delayed)
            engine::Debug::LogWarning("arena fight " + std::to_string(fight) +
                                      " kept by the store, counted later: " + r.error);
        else if (r.status != CloudStatus::Ok)
            engine::Debug::Log("arena fight " + std::to_string(fight) +
                               " not finished: " + r.error);
        Complete([r, done] {
            if (done) done(r);
        });
    });
}

// ---- fight gate -------------------------------------------------------------------------------

void CloudManager::RechargeFightCount() {
    Post([](CloudBackend& b) {
        CloudWriteReply r = b.RechargeFightCount();
        if (r.status != CloudStatus::Ok)
            engine::Debug::LogWarning("arena fight count not reset at the store: " + r.error);
    });
}

void CloudManager::ClearFightCoolTime() {
    Post([](CloudBackend& b) {
        CloudWriteReply r = b.ClearFightCoolTime();
        if (r.status != CloudStatus::Ok)
            engine::Debug::LogWarning("arena cool-down not removed at the store: " + r.error);
    });
}

// ---- deploy and listeners ---------------------------------------------------------------------

void CloudManager::ChangeDeploy(const PlayerArenaData& record, const std::string& key) {
    if (record.id.empty()) return;
    auto cell = record.characterDatas.find(key);
    if (cell != record.characterDatas.end()) {
        Post([id = record.id, c = cell->second](CloudBackend& b) {
            CloudWriteReply r = b.WriteCell(id, c);
            if (r.status != CloudStatus::Ok)
                engine::Debug::LogWarning("arena cell not written: " + r.error);
        });
    } else {
        Post([id = record.id, key](CloudBackend& b) {
            CloudWriteReply r = b.RemoveCell(id, key);
            if (r.status != CloudStatus::Ok)
                engine::Debug::LogWarning("arena cell not removed: " + r.error);
        });
    }
}

void CloudManager::AddPlayerDataChanged(const PlayerArenaData& record, RecordCallback callback) {
    // One callback serves all listened records, so a new one replaces the old even when the id is
    // already registered.
    playerDataChangedCallback_ = std::move(callback);
    if (record.id.empty() || listeners_.count(record.id)) return;
    // The 0 holds the place until the store's token arrives, so a second call in between does not
    // register the same id twice.
    listeners_[record.id] = 0;
    Post([this, id = record.id](CloudBackend& b) {
        int64_t generation;
        {
            std::lock_guard lock(mutex_);
            // Remembered at registration, so that a notice arriving after UseBackend has changed
            // the store is recognised as old and dropped.
            generation = generation_;
        }
        int64_t token = b.Listen(id, [this, generation](const PlayerArenaData& changed) {
            // Runs on whatever thread the store uses, so it only queues the record; the callback
            // is looked up later, in Update, and may have been removed by then.
            std::lock_guard lock(mutex_);
            if (generation != generation_) return;
            done_.push_back([this, changed] {
                if (playerDataChangedCallback_) playerDataChangedCallback_(changed);
            });
        });
        Complete([this, id, token] {
            // Looked up, not inserted: a registration removed meanwhile must not come back.
            auto it = listeners_.find(id);
            if (it != listeners_.end()) it->second = token;
        });
    });
}

void CloudManager::RemovePlayerDataChanged(const PlayerArenaData& record) {
    playerDataChangedCallback_ = nullptr;
    auto it = listeners_.find(record.id);
    if (it == listeners_.end()) return;
    int64_t token = it->second;
    listeners_.erase(it);
    Post([token](CloudBackend& b) { b.Unlisten(token); });
}

// Brings a levelled-up character's deployed cell up to date at the store. The stored record is
// read first, because it says which cell, if any, holds the character; then ChangeDeploy writes
// that cell alone. Only the first match is written, and a character not deployed changes nothing.
void CloudManager::PlayerCharacterLevelup(const Character::Data& survivor) {
    std::shared_ptr<PlayerArenaData> local = SaveManager::Instance()->LoadPlayerArenaData();
    if (!local || local->id.empty()) return;
    Post([this, id = local->id, survivor](CloudBackend& b) {
        CloudRecordReply r = b.Read(id);
        if (r.status != CloudStatus::Ok) {
            engine::Debug::Log("arena level-up: no stored record for " + id);
            return;
        }
        Complete([this, id, survivor, record = *r.record] {
            for (const auto& [key, cell] : record.characterDatas) {
                if (cell.id != survivor.id) continue;
                PlayerArenaData one;
                one.id = id;
                one.characterDatas[key] =
                    Character::ArenaData(key, survivor.modelData, survivor.currentData);
                ChangeDeploy(one, key);
                return;
            }
        });
    });
}

// ---- bots -------------------------------------------------------------------------------------

engine::Routine CloudManager::SetBotData() {
    co_await engine::WaitForSeconds(5.f);
    if (!GameManager::HasInstance()) co_return;
    // A copy, because the loop below pauses between bots and the manager's table might change or
    // go away meanwhile.
    std::vector<ArenaModelData> defs = GameManager::Instance()->arenaBotDatas.data;
    for (const ArenaModelData& d : defs) {
        co_await engine::WaitForSeconds(1.f);
        SetBotData(d);
    }
}

// Every field is taken from the definition, so the rank written is the one in the table, not the
// next free one that Enter would give.
void CloudManager::SetBotData(const ArenaModelData& definition) {
    PlayerArenaData bot(definition);
    Post([bot](CloudBackend& b) {
        CloudWriteReply r = b.WriteBot(bot);
        engine::Debug::Log("arena bot " + std::to_string(bot.rank) + " " + bot.nickName + ": " +
                           (r.status == CloudStatus::Ok ? "written" : "not written " + r.error));
    });
}

ENGINE_COMPONENT(CloudManager, "CloudManager");

}  // namespace vosk
