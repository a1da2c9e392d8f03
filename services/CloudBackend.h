/// The arena's hosted database as the game sees it: one interface, two backends (the embedded
/// SQLite store in the player's data folder, and the shared `vosk-arena` service). CloudManager
/// is the only caller; it calls from its own worker thread, one call at a time, and hands every
/// result to the main thread. An implementation is safe to call from any thread and never throws.
///
/// Who writes what: a client writes only its own record's profile (level, nickName) and its own
/// cells. Ranks and fight locks are the store's: the first rank is given by Enter, a lock by
/// ClaimFight, the rank exchange by FinishFight, each one transaction. Stamps are the store's own
/// clock (whole seconds of standard time, UTC+9), never the caller's.
///
/// Sections: replies - identity - reads - own-record writes - atomic fight operations -
/// fight gate - listeners - bots.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "modes/PlayerArenaData.h"

namespace vosk {

// ---- replies ------------------------------------------------------------------------------

enum class CloudStatus {
    Ok,
    /// The record (or the fight) is not there.
    NotFound,
    /// The store said no: a live lock, a stale or foreign fight id, an expired fight, a write to
    /// another participant's record.
    Refused,
    /// Not reached, or the store failed (disk, network, a reply that does not parse).
    Failed,
};

struct CloudRecordReply {
    CloudStatus status = CloudStatus::Failed;
    /// Set exactly when status is Ok.
    std::optional<PlayerArenaData> record;
    std::string error;
};

struct CloudListReply {
    CloudStatus status = CloudStatus::Failed;
    /// Ascending rank; ties by id.
    std::vector<PlayerArenaData> records;
    std::string error;
};

struct CloudWriteReply {
    CloudStatus status = CloudStatus::Failed;
    std::string error;
};

/// A granted fight: both records as they stand after the lock was written.
struct CloudClaimReply {
    CloudStatus status = CloudStatus::Failed;
    /// The lock's own id, carried by both records until finished or expired; 0 when refused.
    int64_t fightId = 0;
    /// The lock stamp written into both records' fightingTime.
    int64_t stamp = 0;
    std::optional<PlayerArenaData> player;
    std::optional<PlayerArenaData> enemy;
    std::string error;
};

struct CloudFinishReply {
    CloudStatus status = CloudStatus::Failed;
    /// True when the ranks were exchanged (a win, in time, the opponent still ranked above).
    bool exchanged = false;
    /// Both ranks after the operation (0 when not Ok).
    int64_t playerRank = 0;
    int64_t enemyRank = 0;
    std::string error;
    /// Failed for now, but kept: the store applies it later, once, as if it had come in time
    /// (the embedded store when another connection held its file).
    bool delayed = false;
};

struct CloudUser {
    /// The participant's key in the node "arena".
    std::string id;
    std::string displayName;
};

class CloudBackend {
public:
    virtual ~CloudBackend() = default;

    // ---- identity -----------------------------------------------------------------------

    /// Signs in with a game-services server auth code. The embedded store has one local user
    /// and ignores the code.
    virtual std::optional<CloudUser> SignIn(const std::string& serverAuthCode) = 0;
    /// True when SignIn needs a game-services server auth code; a store that signs in with an
    /// identity of its own (the local user, the identity in the data folder) ignores the code.
    virtual bool NeedsServerAuthCode() const { return false; }
    virtual void SignOut() = 0;
    /// The store's clock: whole seconds of standard time.
    virtual int64_t Now() = 0;
    /// The text key that tells the player why the store does not answer. Any thread.
    virtual const char* TroubleTextKey() const { return "connection_failed"; }

    // ---- reads (bounded: the whole node is never read) ------------------------------------

    /// One record by id.
    virtual CloudRecordReply Read(const std::string& id) = 0;
    /// The first `limit` records ordered by rank.
    virtual CloudListReply FirstByRank(int limit) = 0;
    /// The record with the highest rank number; NotFound when the node is empty.
    virtual CloudRecordReply LastByRank() = 0;
    /// The records whose rank equals `rank`.
    virtual CloudListReply AtRank(int64_t rank) = 0;

    // ---- own-record writes ----------------------------------------------------------------

    /// Level and nickName of an entered record; rank, lock and cells are left alone.
    virtual CloudWriteReply WriteProfile(const std::string& id, int level,
                                         const std::string& nickName) = 0;
    /// One cell of an entered record's deployment.
    virtual CloudWriteReply WriteCell(const std::string& id, const Character::ArenaData& cell) = 0;
    /// Removes one cell; removing a cell that is not there is Ok.
    virtual CloudWriteReply RemoveCell(const std::string& id, const std::string& key) = 0;

    // ---- atomic fight operations ------------------------------------------------------------

    /// A participant's first entry: the stored record when there is one (unchanged); otherwise
    /// `record` stored with the next free rank (last rank + 1, or 1), no lock. Either way the
    /// stored record is returned.
    virtual CloudRecordReply Enter(const PlayerArenaData& record) = 0;
    /// Locks both records for one fight when neither holds a live lock (a lock is live from its
    /// stamp for `lockSeconds`); Refused otherwise. Both records are read afresh.
    virtual CloudClaimReply ClaimFight(const std::string& playerId, const std::string& enemyId,
                                       int lockSeconds) = 0;
    /// Ends a claimed fight. Refused unless both records still carry `fightId` and the lock,
    /// checked against the store's clock, is live (a stamp in the future is refused). On a win
    /// the ranks are read again and exchanged only while the enemy still stands above the
    /// player. The player's lock is cleared; the enemy's runs out on its own. A second finish of
    /// the same fight is Refused, so each fight counts once.
    virtual CloudFinishReply FinishFight(int64_t fightId, const std::string& playerId,
                                         const std::string& enemyId, bool playerWin,
                                         int lockSeconds) = 0;

    // ---- fight gate ----------------------------------------------------------------------------

    /// The paid reset of today's fight count (the cool-down with it), and the paid removal of
    /// the cool-down; the game takes the coins. A store that holds no gate of its own (the
    /// embedded one: the game's record is the gate) has nothing to reset.
    virtual CloudWriteReply RechargeFightCount() { return {CloudStatus::Ok, {}}; }
    virtual CloudWriteReply ClearFightCoolTime() { return {CloudStatus::Ok, {}}; }

    // ---- listeners ---------------------------------------------------------------------------

    using Listener = std::function<void(const PlayerArenaData&)>;
    /// Delivers the record of `id` after every committed change to it (own writes included),
    /// and once soon after registering when it exists. Called on any thread; the callee hands
    /// over. Returns a token for Unlisten (0 when refused).
    virtual int64_t Listen(const std::string& id, Listener listener) = 0;
    virtual void Unlisten(int64_t token) = 0;

    // ---- bots --------------------------------------------------------------------------------

    /// Writes a bot record whole, rank included (a development tool; the shared service may
    /// refuse it).
    virtual CloudWriteReply WriteBot(const PlayerArenaData& bot) = 0;
};

}  // namespace vosk
