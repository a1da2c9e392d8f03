/// The arena service: HTTP with JSON over the records in PostgreSQL. It alone writes ranks and
/// fight locks; each exchange is one transaction with both records locked in id order. Every
/// request but the health check carries a sign-in token; a player writes only its own record's
/// deployment, level and name.
///
/// Sections: sign-in and tokens; reads; own writes; fights; the gate; change streams.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "server/CellRules.h"
#include "server/Config.h"
#include "server/Database.h"
#include "server/Notices.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace arena {

class ArenaService {
public:
    ArenaService(Config config, CellRules rules);
    ~ArenaService();
    /// Connects and creates the schema; empty when ready, else why not.
    std::string Open();
    /// Serves until Stop; false when the address cannot be bound.
    bool Serve();
    void Stop();

    /// Standard time: seconds since 1970 of UTC plus 9 hours, the arena's clock.
    static int64_t Now();

private:
    using Req = httplib::Request;
    using Res = httplib::Response;
    void Routes();
    std::optional<std::string> Authorize(const Req& req, Res& res);
    void SignIn(const Req& req, Res& res);
    void Enter(const Req& req, Res& res);
    void GetRecord(const Req& req, Res& res);
    void List(const Req& req, Res& res, const std::string& where, const std::vector<Param>& params);
    void PatchRecord(const Req& req, Res& res);
    void PutCell(const Req& req, Res& res);
    void DeleteCell(const Req& req, Res& res);
    /// The end of an own write: the database's failure, no record (404), or the stored record
    /// with a change notice to its listeners.
    void ReplyOwnWrite(Res& res, const Rows& rows, const std::string& me);
    void Claim(const Req& req, Res& res);
    void Finish(const Req& req, Res& res);
    void Gate(const Req& req, Res& res, const std::string& change);
    void Events(const Req& req, Res& res);
    /// The record of `id` as JSON text, or empty when there is none.
    std::string RecordJson(const std::string& id);

    Config config_;
    CellRules rules_;
    std::unique_ptr<Pool> pool_;
    std::unique_ptr<Notifier> notifier_;
    std::unique_ptr<ListenerHub> hub_;
    std::unique_ptr<httplib::Server> http_;
    std::atomic<bool> stopping_{false};
    /// Removes finished fights a day old and expired tokens, once a minute.
    std::thread housekeeping_;
    std::mutex stopMutex_;
    std::condition_variable stopCv_;

    struct Token {
        std::string player;
        int64_t expires;
    };
    std::mutex tokensMutex_;
    std::unordered_map<std::string, Token> tokens_;
};

/// Hex of the SHA-256 of `text`.
std::string Sha256Hex(const std::string& text);

}  // namespace arena
