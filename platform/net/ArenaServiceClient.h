/// A blocking client of the shared arena service over libcurl. One object keeps one connection
/// alive and is used from one thread at a time; a change stream runs on a thread of its own.
/// Every call answers with the HTTP status (0 when the service could not be reached) and the
/// service's reason on a refusal.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/ArenaWire.h"

namespace engine::arena {

template <class T>
struct Reply {
    int status = 0;
    std::string error;
    std::optional<T> value;
    bool ok() const { return status == 200 && value.has_value(); }
};

struct Claimed {
    int64_t fightId = 0;
    Record player, opponent;
};

struct Finished {
    bool applied = false;
    bool late = false;
    /// True when this fight had been finished before (a retried request).
    bool repeated = false;
    int64_t playerRank = 0, opponentRank = 0;
};

struct GateState {
    int fightCount = 0;
    int64_t lastFightTime = 0;
    int fightsPerDay = 0;
    int64_t coolTime = 0;
    int64_t fightTimeLimit = 0;
    int64_t now = 0;
};

class ArenaServiceClient {
public:
    /// `baseUrl` as "http://host:port"; `timeoutSeconds` bounds each request.
    explicit ArenaServiceClient(std::string baseUrl, long timeoutSeconds = 10);
    ~ArenaServiceClient();
    ArenaServiceClient(const ArenaServiceClient&) = delete;
    ArenaServiceClient& operator=(const ArenaServiceClient&) = delete;

    /// Exchanges the player id and the secret the game keeps for it for a token, which later
    /// calls carry.
    Reply<std::string> SignIn(const std::string& playerId, const std::string& secret);
    const std::string& playerId() const { return playerId_; }

    /// The own record, made with the next rank when there is none yet (`record`'s level, name
    /// and deployment; its id, rank and stamp are the service's).
    Reply<Record> Enter(const Record& record);
    Reply<Record> Get(const std::string& id);
    /// The first `limit` records by rank (at most 20).
    Reply<std::vector<Record>> Top(int limit = 20);
    Reply<std::vector<Record>> Last();
    Reply<std::vector<Record>> AtRank(int64_t rank);
    /// Writes the own record's level, name and deployment.
    Reply<Record> UpdateOwn(const Record& record);
    /// Writes the own record's level and name only; the deployment stays as stored.
    Reply<Record> UpdateProfile(int level, const std::optional<std::string>& nickName);
    Reply<Record> PutCell(const Cell& cell);
    Reply<Record> RemoveCell(const std::string& key);
    /// Locks both records for a fight, checked and stamped by the service. A claim whose reply
    /// was lost is repeated with the same `requestId`, which answers with the fight it made.
    Reply<Claimed> Claim(const std::string& opponentId, const std::string& requestId = {});
    Reply<Finished> Finish(int64_t fightId, bool win);
    Reply<GateState> Gate();
    Reply<GateState> RechargeGate();
    Reply<GateState> ClearCoolTime();

    /// Any request, for callers that need the raw reply; `body` empty sends none.
    Reply<std::string> Request(const std::string& method, const std::string& path,
                               const std::string& body = {});
    void SetToken(std::string token) { token_ = std::move(token); }
    const std::string& token() const { return token_; }

    /// Opens the change stream of the own record: `onRecord` gets the whole record at once and
    /// after every change, on the stream's thread, until the stream is stopped or this client
    /// is destroyed; it reconnects after a lost connection.
    void Listen(std::function<void(const Record&)> onRecord);
    void StopListening();

private:
    std::string base_;
    long timeout_;
    std::string token_, playerId_;
    void* curl_ = nullptr;
    std::thread stream_;
    std::shared_ptr<std::atomic<bool>> streamStop_;
};

}  // namespace engine::arena
