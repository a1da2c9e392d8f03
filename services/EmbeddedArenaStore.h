/// The arena's hosted database kept on this machine: one SQLite file (arena.db in the player's
/// data folder), typed tables `arena` (rank indexed, unique) and `arena_cell`. Every operation is
/// one transaction begun with BEGIN IMMEDIATE, so two stores on the same file (two game
/// processes) cannot interleave a first rank, a lock or an exchange. Listeners fire after the
/// commit, on the calling thread, outside the store's lock (a listener may call the store).
/// Any thread; calls on one store are serialised.
///
/// Another connection may hold the file's write lock (a second game on the same data folder, a
/// backup): a call waits for it at most `busyMs`, then answers Failed. A store that could not be
/// opened tries again at its next call. A fight finish that met a held lock is not lost: it is
/// kept (in memory and in a small side file, arena.db-pending) and applied before the next write
/// or at the next opening, judged at the moment it came, once.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "services/CloudBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vosk {

struct ArenaStoreOptions {
    /// How long a call waits for another connection's write lock before it gives up. Other
    /// games' transactions are short; a lock held longer is something else holding the file.
    int busyMs = 30000;
    /// Opens at the first call (on the caller's worker thread), not in the constructor.
    bool openOnFirstCall = false;
};

class EmbeddedArenaStore : public CloudBackend {
public:
    using Clock = std::function<int64_t()>;
    /// Opens (or makes) the store at `path` (":memory:" for one in memory). A store made new is
    /// seeded with `bots`, whole; a store that holds records already is left as it is.
    EmbeddedArenaStore(const std::string& path, std::vector<PlayerArenaData> bots = {},
                       Clock clock = {}, ArenaStoreOptions options = {});
    ~EmbeddedArenaStore() override;
    EmbeddedArenaStore(const EmbeddedArenaStore&) = delete;
    EmbeddedArenaStore& operator=(const EmbeddedArenaStore&) = delete;

    /// Empty when the store is open (or not tried yet); otherwise why the last opening failed.
    std::string openError() const;
    /// Fight finishes kept because the store was busy, not applied yet.
    size_t pendingFinishes() const;
    /// "arena_store_busy" while calls meet another connection's lock, else the usual text.
    const char* TroubleTextKey() const override;
    /// The local player this store signs in.
    void SetLocalUser(CloudUser user);

    std::optional<CloudUser> SignIn(const std::string& serverAuthCode) override;
    void SignOut() override;
    int64_t Now() override;

    CloudRecordReply Read(const std::string& id) override;
    CloudListReply FirstByRank(int limit) override;
    CloudRecordReply LastByRank() override;
    CloudListReply AtRank(int64_t rank) override;

    CloudWriteReply WriteProfile(const std::string& id, int level,
                                 const std::string& nickName) override;
    CloudWriteReply WriteCell(const std::string& id, const Character::ArenaData& cell) override;
    CloudWriteReply RemoveCell(const std::string& id, const std::string& key) override;

    CloudRecordReply Enter(const PlayerArenaData& record) override;
    CloudClaimReply ClaimFight(const std::string& playerId, const std::string& enemyId,
                               int lockSeconds) override;
    CloudFinishReply FinishFight(int64_t fightId, const std::string& playerId,
                                 const std::string& enemyId, bool playerWin,
                                 int lockSeconds) override;

    int64_t Listen(const std::string& id, Listener listener) override;
    void Unlisten(int64_t token) override;

    CloudWriteReply WriteBot(const PlayerArenaData& bot) override;

    /// A lock stamp is live at `now`: set, not in the future, younger than `lockSeconds`.
    static bool LockLive(int64_t stamp, int64_t now, int lockSeconds);

private:
    /// A finish that met a held lock, with the store's clock when it came.
    struct PendingFinish {
        int64_t fightId = 0;
        std::string playerId, enemyId;
        bool playerWin = false;
        int lockSeconds = 0;
        int64_t endedAt = 0;
    };
    using Param = std::variant<std::monostate, int64_t, std::string>;
    /// Opens the file when it is not open yet; false (openError_ says why) when it cannot.
    bool OpenLocked();
    /// Open, kept finishes applied, and a write transaction begun.
    bool StartWriteLocked(std::vector<std::string>& changed);
    /// One write transaction on record `id`: `body` runs inside it and is committed when it
    /// answers Ok (then `id` is told changed), rolled back otherwise.
    template <class Body>
    CloudWriteReply WriteOne(const std::string& id, Body body);
    /// Applies the kept finishes in one transaction; false when the store is still busy (or
    /// failed), and they stay kept. Ids whose records changed are added to `changed`.
    bool DrainLocked(std::vector<std::string>& changed);
    /// The finish inside an open transaction, judged at `now`; writes nothing unless Ok.
    CloudFinishReply FinishLocked(const PendingFinish& f, int64_t now,
                                  std::vector<std::string>& changed);
    void KeepLocked(const PendingFinish& f);
    bool PendingFileLocked();
    void LoadPendingLocked();
    void DropPendingLocked(int64_t fightId);
    static int OnBusy(void* self, int count);
    /// One read transaction: the records whose ids `sql` selects (binding `param`, if any), in
    /// its order, each loaded whole.
    CloudListReply LoadIds(const char* sql, const Param& param = {});
    bool Exec(const char* sql);
    bool Begin();
    bool Commit();
    void Rollback();
    std::optional<PlayerArenaData> LoadLocked(const std::string& id, int64_t* fightId = nullptr);
    bool InsertLocked(const PlayerArenaData& record, int64_t rank);
    bool SetRankLocked(const std::string& id, int64_t rank);
    void Notify(const std::vector<std::string>& ids);
    std::string Error() const;

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string path_;
    std::vector<PlayerArenaData> bots_;
    ArenaStoreOptions options_;
    std::string openError_, loggedOpenError_;
    /// The last failed statement met another connection's lock.
    bool lastBusy_ = false;
    /// Calls are meeting a held lock now (any thread reads it).
    std::atomic<bool> busy_{false};
    std::chrono::steady_clock::time_point busySince_;
    std::vector<PendingFinish> pending_;
    sqlite3* pendingDb_ = nullptr;
    Clock clock_;
    CloudUser localUser_;

    std::mutex listenMutex_;
    int64_t nextToken_ = 1;
    std::map<int64_t, std::pair<std::string, Listener>> listeners_;
};

}  // namespace vosk
