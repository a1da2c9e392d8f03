/// The arena's hosted database kept on this machine: one SQLite file (arena.db in the player's
/// data folder), typed tables `arena` (rank indexed, unique) and `arena_cell`. Every operation is
/// one transaction begun with BEGIN IMMEDIATE, so two stores on the same file (two game
/// processes) cannot interleave a first rank, a lock or an exchange. Listeners fire after the
/// commit, on the calling thread, outside the store's lock (a listener may call the store).
/// Any thread; calls on one store are serialised.
///
/// A file that cannot be opened or read leaves the store failed: every call answers Failed.
#pragma once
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

class EmbeddedArenaStore : public CloudBackend {
public:
    using Clock = std::function<int64_t()>;
    /// Opens (or makes) the store at `path` (":memory:" for one in memory). A store made new is
    /// seeded with `bots`, whole; a store that holds records already is left as it is.
    EmbeddedArenaStore(const std::string& path, std::vector<PlayerArenaData> bots = {},
                       Clock clock = {});
    ~EmbeddedArenaStore() override;
    EmbeddedArenaStore(const EmbeddedArenaStore&) = delete;
    EmbeddedArenaStore& operator=(const EmbeddedArenaStore&) = delete;

    /// Empty when the store opened; otherwise why not.
    const std::string& openError() const { return openError_; }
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
    using Param = std::variant<std::monostate, int64_t, std::string>;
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

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string openError_;
    Clock clock_;
    CloudUser localUser_;

    std::mutex listenMutex_;
    int64_t nextToken_ = 1;
    std::map<int64_t, std::pair<std::string, Listener>> listeners_;
};

}  // namespace vosk
