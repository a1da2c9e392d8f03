// The shared store's side of lost and refused replies, against a stand-in service on this
// machine: a claim or finish whose reply was lost is sent again as the same request and counts
// once; a finish found done before is a second finish; a token the service forgot is replaced.
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <thread>

#include "ServerFixture.h"
#include "services/ArenaIdentity.h"
#include "services/SharedArenaStore.h"

namespace arena_test {
namespace {

using Json = nlohmann::json;
using vosk::CloudStatus;

/// Answers the routes the store uses; the first claim and the first finish are answered only
/// after the client has given up (their replies are lost), the first record read as if the
/// token had expired.
class StandInService {
public:
    StandInService() {
        server_.Post("/arena/sign-in", [this](const auto&, auto& res) {
            std::lock_guard lock(m);
            ++signIns;
            res.set_content(Json{{"token", std::string(64, 'a' + signIns)}}.dump(),
                            "application/json");
        });
        server_.Get("/arena/gate", [](const auto&, auto& res) {
            res.set_content(R"({"fightCount":0,"lastFightTime":0,"now":1000})", "application/json");
        });
        server_.Post("/arena/fights", [this](const auto& req, auto& res) {
            bool first;
            {
                std::lock_guard lock(m);
                claimRequests.push_back(Json::parse(req.body).value("requestId", ""));
                first = claimRequests.size() == 1;
            }
            if (first) std::this_thread::sleep_for(std::chrono::seconds(kLost));
            Record me = Starter("me"), them = Starter("them");
            me.id = "me";
            them.id = "them";
            me.fightingTime = them.fightingTime = 900;
            nlohmann::ordered_json j;
            j["fightId"] = 42;
            j["player"] = engine::arena::RecordToJson(me);
            j["opponent"] = engine::arena::RecordToJson(them);
            res.set_content(j.dump(), "application/json");
        });
        server_.Post(R"(/arena/fights/42/finish)", [this](const auto&, auto& res) {
            int call;
            {
                std::lock_guard lock(m);
                call = ++finishes;
            }
            if (call == 1) std::this_thread::sleep_for(std::chrono::seconds(kLost));
            res.set_content(Json{{"applied", true},
                                 {"late", false},
                                 {"repeated", call > 1},
                                 {"playerRank", 3},
                                 {"opponentRank", 7}}
                                .dump(),
                            "application/json");
        });
        server_.Get("/arena/records/them", [this](const auto& req, auto& res) {
            std::lock_guard lock(m);
            if (++reads == 1 || req.get_header_value("Authorization").empty()) {
                res.status = 401;
                res.set_content(R"({"error":"the sign-in token is not known or has expired"})",
                                "application/json");
                return;
            }
            Record them = Starter("them");
            them.id = "them";
            res.set_content(engine::arena::RecordToJson(them).dump(), "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~StandInService() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    /// Seconds a lost reply takes: past the client's time-out below.
    static constexpr int kLost = 4;
    static constexpr long kTimeout = 2;
    std::mutex m;
    int signIns = 0, finishes = 0, reads = 0;
    std::vector<std::string> claimRequests;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST(SharedArenaStoreReplies, LostRepliesAreRepeatedAsTheSameRequestAndCountOnce) {
    StandInService service;
    vosk::SharedArenaStore store(service.url(), vosk::ArenaIdentity{"me", std::string(32, 's')},
                                 "Me", StandInService::kTimeout);
    auto claim = store.ClaimFight("me", "them", 60);
    ASSERT_EQ(claim.status, CloudStatus::Ok) << claim.error;
    EXPECT_EQ(claim.fightId, 42);
    EXPECT_EQ(claim.stamp, 900);
    EXPECT_EQ(claim.enemy->id, "them");
    {
        std::lock_guard lock(service.m);
        ASSERT_EQ(service.claimRequests.size(), 2u) << "the lost claim was not sent again";
        EXPECT_FALSE(service.claimRequests[0].empty());
        EXPECT_EQ(service.claimRequests[0], service.claimRequests[1])
            << "a repeat must name the same request, or it locks a second fight";
    }
    // The repeat finds the fight finished by the lost request: its outcome is this call's.
    auto finish = store.FinishFight(42, "me", "them", true, 60);
    ASSERT_EQ(finish.status, CloudStatus::Ok) << finish.error;
    EXPECT_TRUE(finish.exchanged);
    EXPECT_EQ(finish.playerRank, 3);
    EXPECT_EQ(finish.enemyRank, 7);
    // Finished before this call began: a second finish, which counts for nothing.
    auto twice = store.FinishFight(42, "me", "them", true, 60);
    EXPECT_EQ(twice.status, CloudStatus::Refused);
    EXPECT_FALSE(twice.exchanged);

    // A token the service no longer knows: one fresh sign-in, and the read goes through.
    int signInsBefore;
    {
        std::lock_guard lock(service.m);
        signInsBefore = service.signIns;
    }
    auto read = store.Read("them");
    ASSERT_EQ(read.status, CloudStatus::Ok) << read.error;
    EXPECT_EQ(read.record->id, "them");
    std::lock_guard lock(service.m);
    EXPECT_EQ(service.signIns, signInsBefore + 1);
}

}  // namespace
}  // namespace arena_test
