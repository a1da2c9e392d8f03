/// The arena's hosted database on the shared `vosk-arena` service: the game's second backend,
/// over the service's HTTP client. The service ranks, locks and exchanges; this side signs in
/// with the local identity (the data folder's player id and secret), turns replies into the
/// store's statuses and retries an exchange whose reply was lost with the same request, so it
/// is applied once. Any thread; calls are serialised. The change stream runs on a thread of its
/// own and calls the listeners there.
///
/// Unreachable service: every call answers Failed with an error beginning "connection_failed"
/// (the lobby's own time-outs then show the notice). Nothing here logs the secret or the token.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "services/ArenaIdentity.h"
#include "services/CloudBackend.h"

namespace engine::arena {
class ArenaServiceClient;
}

namespace vosk {

class SharedArenaStore : public CloudBackend {
public:
    /// `url` as "http://host:port"; each request is bounded by `timeoutSeconds`.
    SharedArenaStore(std::string url, ArenaIdentity identity, std::string displayName = "Survivor",
                     long timeoutSeconds = 5);
    /// A store that cannot serve (no identity): every call answers Failed with `why`.
    static std::shared_ptr<SharedArenaStore> Unusable(std::string why);
    ~SharedArenaStore() override;
    SharedArenaStore(const SharedArenaStore&) = delete;
    SharedArenaStore& operator=(const SharedArenaStore&) = delete;

    const std::string& playerId() const { return identity_.playerId; }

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

    CloudWriteReply RechargeFightCount() override;
    CloudWriteReply ClearFightCoolTime() override;

    /// The service streams a player's own record only: another id is refused (0).
    int64_t Listen(const std::string& id, Listener listener) override;
    void Unlisten(int64_t token) override;

    /// Bot records are the service's admin command's: always Refused.
    CloudWriteReply WriteBot(const PlayerArenaData& bot) override;

private:
    struct Unusable_ {};
    SharedArenaStore(Unusable_, std::string why);
    /// Signs in when no token is held; false with `error` set when that failed.
    bool EnsureSignedInLocked(std::string& error, int& status);
    bool SignInLocked(std::string& error, int& status);
    /// Runs `call` signed in; once more after a fresh sign-in when the token was refused.
    template <class F>
    auto Call(F call);
    /// A read: as Call, but failed at once while the service was unreachable a moment ago.
    template <class F>
    auto ReadCall(F call);
    void NoteReach(int status);
    void Deliver(const PlayerArenaData& record);

    std::string url_;
    ArenaIdentity identity_;
    std::string displayName_;
    std::string unusable_;
    std::mutex mutex_;
    std::unique_ptr<engine::arena::ArenaServiceClient> client_;
    bool signedIn_ = false;
    /// After SignOut no call signs in on its own until SignIn.
    bool signedOut_ = false;
    /// When a call last found the service unreachable; none after one that reached it.
    std::chrono::steady_clock::time_point unreachableSince_{};
    /// The service's clock minus ours, learnt at sign-in.
    std::atomic<int64_t> clockOffset_{0};

    std::mutex listenMutex_;
    /// Held while the stream calls listeners, so Unlisten can wait for a call in flight.
    std::mutex deliverMutex_;
    int64_t nextToken_ = 1;
    std::map<int64_t, Listener> listeners_;
    /// Guards starting and stopping the stream (stopping waits for its thread, so never under
    /// `mutex_`, which a listener may need).
    std::mutex streamMutex_;
    bool streaming_ = false;
};

}  // namespace vosk
