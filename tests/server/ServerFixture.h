// What the arena service tests need around a real service: the addresses given by the
// environment, a service process of their own (its own schema in the test database), and the
// exchange the race runs on, so that another store can run the same race.
#pragma once
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/ArenaServiceClient.h"
#include "server/Database.h"

namespace arena_test {

using engine::arena::ArenaServiceClient;
using engine::arena::Cell;
using engine::arena::Record;

/// The running service's address (VOSK_ARENA_TEST_URL), or empty.
inline std::string SharedUrl() {
    const char* v = std::getenv("VOSK_ARENA_TEST_URL");
    return v ? v : "";
}

/// A libpq key=value address of a database the tests may make schemas in
/// (VOSK_ARENA_TEST_DATABASE), or empty.
inline std::string TestDatabase() {
    const char* v = std::getenv("VOSK_ARENA_TEST_DATABASE");
    return v ? v : "";
}

inline std::string RandomTag() {
    std::random_device rd;
    return std::to_string(rd()) + std::to_string(rd() % 100000);
}

inline int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

/// A vosk-arena process on a port and schema of its own; killed when dropped.
class ServiceProcess {
public:
    /// `settings` are extra VOSK_ARENA_* variables.
    explicit ServiceProcess(std::map<std::string, std::string> settings)
        : settings_(std::move(settings)), port_(FreePort()) {
        // Several run at once against one database: a few connections each.
        settings_.emplace("VOSK_ARENA_DB_CONNECTIONS", "8");
        settings_.emplace("VOSK_ARENA_THREADS", "48");
        schema_ = "t" + RandomTag();
        arena::Connection c(TestDatabase());
        created_ = c.ok() && c.Exec("CREATE SCHEMA " + schema_).ok;
    }
    ~ServiceProcess() {
        Kill();
        if (!created_) return;
        arena::Connection c(TestDatabase());
        c.Exec("SET client_min_messages = warning");
        c.Exec("DROP SCHEMA " + schema_ + " CASCADE");
    }
    bool Start() {
        if (!created_) return false;
        pid_ = fork();
        if (pid_ == 0) {
            setenv("VOSK_ARENA_DATABASE",
                   (TestDatabase() + " options='-csearch_path=" + schema_ + "'").c_str(), 1);
            setenv("VOSK_ARENA_ADDRESS", ("127.0.0.1:" + std::to_string(port_)).c_str(), 1);
            for (const auto& [k, v] : settings_) setenv(k.c_str(), v.c_str(), 1);
            execl(VOSK_ARENA_BIN, VOSK_ARENA_BIN, static_cast<char*>(nullptr));
            _exit(127);
        }
        // Up when the health check answers; a process that ended will not come up.
        ArenaServiceClient probe(url(), 2);
        for (int i = 0; i < 600; ++i) {
            if (probe.Request("GET", "/health").status == 200) return true;
            int st;
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    /// SIGKILL: no shutdown of any kind.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// The service's own database, for the admin command.
    std::string database() const {
        return TestDatabase() + " options='-csearch_path=" + schema_ + "'";
    }

private:
    std::map<std::string, std::string> settings_;
    int port_;
    std::string schema_;
    bool created_ = false;
    pid_t pid_ = -1;
};

/// A starting deployment a real game can store: survivor 101 at level 0 in "0_0".
inline Record Starter(const std::string& name) {
    Record r;
    r.level = 1;
    r.nickName = name;
    r.characterDatas["0_0"] = Cell{"0_0", 101, 0, 20, 200, 5};
    return r;
}

// ---- The exchange the race runs on
// ---------------------------------------------------------------

/// One player's side of the arena's shared store: enter, claim, finish and reads.
class ArenaExchange {
public:
    virtual ~ArenaExchange() = default;
    struct Claim {
        int status = 0;  // 200, 409 busy, 0 unreachable, ...
        int64_t fightId = 0;
    };
    struct Finish {
        int status = 0;
        bool applied = false;
        int64_t playerRank = 0, opponentRank = 0;
    };
    /// 200 entered, 0 unreachable, ...
    virtual int Enter(const Record& r) = 0;
    virtual Claim ClaimFight(const std::string& opponent, const std::string& requestId) = 0;
    virtual Finish FinishFight(int64_t fightId, bool win) = 0;
    virtual std::optional<Record> Read(const std::string& id) = 0;
};

/// Makes one exchange per player.
class ArenaBackend {
public:
    virtual ~ArenaBackend() = default;
    virtual std::unique_ptr<ArenaExchange> Join(const std::string& playerId) = 0;
    /// After a race: no participant is left in a fight. The service clears both locks at the
    /// end of a fight, so no record keeps a stamp.
    virtual void ExpectNoLockLeft(const std::map<std::string, Record>& finals) {
        for (const auto& [id, r] : finals)
            EXPECT_EQ(r.fightingTime, 0) << id << " kept a fight lock";
    }
};

class ServiceExchange : public ArenaExchange {
public:
    ServiceExchange(const std::string& url, const std::string& id) : c_(url, 15) {
        for (int i = 0; i < 100 && !c_.SignIn(id, "secret-of-" + id + "-0123456789").ok(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    int Enter(const Record& r) override { return c_.Enter(r).status; }
    Claim ClaimFight(const std::string& opponent, const std::string& requestId) override {
        auto r = c_.Claim(opponent, requestId);
        return {r.status, r.ok() ? r.value->fightId : 0};
    }
    Finish FinishFight(int64_t fightId, bool win) override {
        auto r = c_.Finish(fightId, win);
        if (!r.ok()) return {r.status};
        return {200, r.value->applied, r.value->playerRank, r.value->opponentRank};
    }
    std::optional<Record> Read(const std::string& id) override { return c_.Get(id).value; }

private:
    ArenaServiceClient c_;
};

class ServiceBackend : public ArenaBackend {
public:
    explicit ServiceBackend(std::string url) : url_(std::move(url)) {}
    std::unique_ptr<ArenaExchange> Join(const std::string& id) override {
        return std::make_unique<ServiceExchange>(url_, id);
    }

private:
    std::string url_;
};

}  // namespace arena_test
