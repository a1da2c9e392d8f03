// The arena service against a real PostgreSQL: the rank race, refusals, a kill in the middle of
// the race, the fight gate, bot records and two players meeting through one service. Skipped
// unless the environment names a service (VOSK_ARENA_TEST_URL) or a test database
// (VOSK_ARENA_TEST_DATABASE); .ci/run sets both.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <numeric>
#include <set>

#include "RaceFixture.h"
#include "ServerFixture.h"

namespace arena_test {
namespace {

// A macro and not a function, because GTEST_SKIP returns from the function it stands in. It
// belongs at the top of a test, before a service is started.
#define NEED_DATABASE()                                                                       \
    if (TestDatabase().empty())                                                               \
    GTEST_SKIP() << "VOSK_ARENA_TEST_DATABASE is not set: no arena database to test against " \
                    "(.ci/run sets it)"
// For tests content with the shared service. Other records may be stored there, so such tests take
// player ids from RandomTag and compare ranks with each other, not with fixed numbers.
#define NEED_SERVICE()                                                                           \
    if (SharedUrl().empty())                                                                     \
    GTEST_SKIP() << "VOSK_ARENA_TEST_URL is not set: no arena service to test against (.ci/run " \
                    "sets it)"

// Zero switches both limits off. The races need this: one player fights dozens of times in a row,
// which a daily count or a cool-down would refuse.
const std::map<std::string, std::string> kNoGate = {{"VOSK_ARENA_FIGHTS_PER_DAY", "0"},
                                                    {"VOSK_ARENA_COOL_TIME", "0"}};

// ---- The rank race
// -------------------------------------------------------------------------------

TEST(ArenaServiceRace, ThirtyTwoPlayersFightFiftyTimesEachAndRanksStayAPermutation) {
    NEED_DATABASE();
    ServiceProcess service(kNoGate);
    ASSERT_TRUE(service.Start());
    ServiceBackend backend(service.url());
    RaceOutcome race = RunRace(backend, RandomTag(), 32, 50);
    ExpectRaceConsistent(backend, race, 32 * 50);
    // Ranks also stay consistent when no fight is ever applied, so the race counts as evidence
    // only if some fight really exchanged ranks.
    const auto applied = std::count_if(race.fights.begin(), race.fights.end(),
                                       [](const auto& f) { return f.applied; });
    EXPECT_GT(applied, 0) << "no fight changed a rank: the race proved nothing";
}

TEST(ArenaServiceRace, AKilledServiceLosesNoCommittedFightAndDuplicatesNoRank) {
    NEED_DATABASE();
    ServiceProcess service(kNoGate);
    ASSERT_TRUE(service.Start());
    ServiceBackend backend(service.url());
    bool restarted = false;
    // The last argument runs alongside the clients and gets their count of finished fights. It
    // waits for 200 of the 640, so that the kill falls well inside the race with fights both
    // behind and ahead of it.
    RaceOutcome race = RunRace(backend, RandomTag(), 16, 40, [&](std::atomic<int>& finished) {
        while (finished < 200) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        service.Kill();  // mid-exchange for many of the clients
        // The result is carried out of the lambda and asserted afterwards, since a failed ASSERT
        // in here would leave only the lambda and let the test go on.
        restarted = service.Start();
    });
    ASSERT_TRUE(restarted);
    // The total is still 16 x 40: fights cut off by the kill have to be accounted for as well.
    ExpectRaceConsistent(backend, race, 16 * 40);
}

// ---- Refusals
// ------------------------------------------------------------------------------------

struct Refusal {
    const char* what;
    // Picks the client for the request: the signed-in player, or one without a token.
    bool signedIn;
    std::string method, path, body;
    int status;
};

TEST(ArenaServiceAccess, RefusedRequestsChangeNothing) {
    NEED_SERVICE();
    const std::string tag = RandomTag(), me = "me" + tag, other = "other" + tag;
    ArenaServiceClient mine(SharedUrl()), theirs(SharedUrl()), anonymous(SharedUrl());
    ASSERT_TRUE(mine.SignIn(me, "my-secret-0123456789").ok());
    ASSERT_TRUE(theirs.SignIn(other, "their-secret-0123456789").ok());
    ASSERT_TRUE(mine.Enter(Starter("Me")).ok());
    ASSERT_TRUE(theirs.Enter(Starter("Other")).ok());
    // Whole records are kept, not single fields, so a refused request that changed anything in
    // either of them shows in the comparison after the loop.
    const Record myBefore = *mine.Get(me).value, theirsBefore = *mine.Get(other).value;

    // A cell a player may store in their own record. Sent to another's record it must fail for the
    // ownership alone, and the single-cell bodies expected to give 422 differ from it in one
    // respect each.
    const std::string cell =
        R"({"key":"1_0","id":101,"level":0,"statData":{"atk":20,"hp":200,"cri":5}})";
    const std::string mineP = "/arena/records/" + me, theirsP = "/arena/records/" + other;
    // The status tells the reasons apart: 401 for no token, 403 for something this player may not
    // write or watch, 422 for content that breaks a rule. In the case of six cells each cell is
    // valid and on the grid, so only their number can be the reason.
    const std::vector<Refusal> cases = {
        {"anonymous read", false, "GET", "/arena/top", "", 401},
        {"anonymous record read", false, "GET", mineP, "", 401},
        {"anonymous write", false, "PATCH", mineP, R"({"level":9})", 401},
        {"anonymous claim", false, "POST", "/arena/fights", R"({"opponentId":")" + other + "\"}",
         401},
        {"another's record", true, "PATCH", theirsP, R"({"level":9})", 403},
        {"another's cell", true, "PUT", theirsP + "/cells/1_0", cell, 403},
        {"another's cell removed", true, "DELETE", theirsP + "/cells/0_0", "", 403},
        {"another's change stream", true, "GET", theirsP + "/events", "", 403},
        {"a sent rank", true, "PATCH", mineP, R"({"rank":1})", 403},
        {"a sent stamp", true, "PATCH", mineP, R"({"fightingTime":0})", 403},
        {"a sent id", true, "PATCH", mineP, R"({"id":"x"})", 403},
        {"a rank at entry", true, "POST", "/arena/enter", R"({"rank":1,"level":1})", 403},
        {"a bot record", true, "PATCH", "/arena/records/bot_1", R"({"level":9})", 403},
        {"a cell off the grid", true, "PUT", mineP + "/cells/5_0",
         R"({"key":"5_0","id":101,"level":0,"statData":{"atk":20,"hp":200,"cri":5}})", 422},
        {"a column past 3", true, "PUT", mineP + "/cells/0_4",
         R"({"key":"0_4","id":101,"level":0,"statData":{"atk":20,"hp":200,"cri":5}})", 422},
        {"an unknown kind", true, "PUT", mineP + "/cells/1_0",
         R"({"key":"1_0","id":999,"level":0,"statData":{"atk":20,"hp":200,"cri":5}})", 422},
        {"a level past the cap", true, "PUT", mineP + "/cells/1_0",
         R"({"key":"1_0","id":101,"level":99,"statData":{"atk":20,"hp":200,"cri":5}})", 422},
        {"an attack no survivor has", true, "PUT", mineP + "/cells/1_0",
         R"({"key":"1_0","id":101,"level":0,"statData":{"atk":9999,"hp":200,"cri":5}})", 422},
        {"a key unlike its place", true, "PUT", mineP + "/cells/1_0",
         R"({"key":"2_0","id":101,"level":0,"statData":{"atk":20,"hp":200,"cri":5}})", 422},
        {"six cells", true, "PATCH", mineP,
         R"({"characterDatas":{"0_0":{"key":"0_0","id":101,"level":0,"statData":{"atk":20,"hp":200,"cri":5}},)"
         R"("1_0":{"key":"1_0","id":101,"level":0,"statData":{"atk":20,"hp":200,"cri":5}},)"
         R"("2_0":{"key":"2_0","id":101,"level":0,"statData":{"atk":20,"hp":200,"cri":5}},)"
         R"("3_0":{"key":"3_0","id":101,"level":0,"statData":{"atk":20,"hp":200,"cri":5}},)"
         R"("4_0":{"key":"4_0","id":101,"level":0,"statData":{"atk":20,"hp":200,"cri":5}},)"
         R"("0_1":{"key":"0_1","id":101,"level":0,"statData":{"atk":20,"hp":200,"cri":5}}}})",
         422},
        {"a body that is no object", true, "PATCH", mineP, "[1]", 422},
        {"a fight with oneself", true, "POST", "/arena/fights", R"({"opponentId":")" + me + "\"}",
         422},
    };
    // The requests run one after another on the same two records, and EXPECT lets the loop go on,
    // so one wrong status does not hide the others.
    for (const Refusal& c : cases) {
        ArenaServiceClient& client = c.signedIn ? mine : anonymous;
        auto reply = client.Request(c.method, c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.error;
    }
    EXPECT_EQ(*mine.Get(me).value, myBefore);
    EXPECT_EQ(*mine.Get(other).value, theirsBefore);

    // A token that was never issued, and a player id taken with another secret.
    anonymous.SetToken(std::string(64, 'a'));
    EXPECT_EQ(anonymous.Request("GET", "/arena/top").status, 401);
    ArenaServiceClient impostor(SharedUrl());
    // Two different refusals: an id that exists but was registered with another secret gives 401,
    // while a bot's id is closed to players whatever the secret and gives 403.
    EXPECT_EQ(impostor.SignIn(other, "not-their-secret-0123").status, 401);
    EXPECT_EQ(impostor.SignIn("bot_1", "a-bot-secret-0123456789").status, 403);
    EXPECT_EQ(*mine.Get(other).value, theirsBefore);
}

TEST(ArenaServiceAccess, RefusedExchangesChangeNothing) {
    NEED_DATABASE();
    ServiceProcess service(kNoGate);
    ASSERT_TRUE(service.Start());
    ServiceBackend backend(service.url());
    ExpectRefusedExchangesChangeNothing(backend, false);
}

TEST(ArenaServiceAccess, OwnWritesKeepTheRankAndAreStoredInTheRecordForm) {
    NEED_SERVICE();
    const std::string me = "own" + RandomTag();
    ArenaServiceClient c(SharedUrl());
    ASSERT_TRUE(c.SignIn(me, "own-secret-0123456789").ok());
    auto entered = c.Enter(Starter("Own"));
    ASSERT_TRUE(entered.ok()) << entered.error;
    EXPECT_GT(entered.value->rank, 0);
    // A second entry finds the record and keeps it as stored.
    Record changed = Starter("Renamed");
    // The second entry brings another nickname, so a service that overwrote the stored record
    // would be caught by the name below, and one that ranked the player anew by the rank.
    auto again = c.Enter(changed);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value->rank, entered.value->rank);
    EXPECT_EQ(again.value->nickName, std::optional<std::string>("Own"));

    changed.level = 4;
    // Kind 104 at level 3: attack 28 + 6, hp (160 + 32) x 2, critical 6 + 1.
    changed.characterDatas["2_3"] = Cell{"2_3", 104, 3, 34, 384, 7};
    auto updated = c.UpdateOwn(changed);
    ASSERT_TRUE(updated.ok()) << updated.error;
    EXPECT_EQ(updated.value->rank, entered.value->rank);
    EXPECT_EQ(updated.value->level, 4);
    // The cells sent replace the stored ones as a set: the starter's own cell and the new 2_3 are
    // both expected back.
    EXPECT_EQ(updated.value->characterDatas, changed.characterDatas);
    // This write carries only a level and a name, so the cells must come back exactly as UpdateOwn
    // left them.
    auto profile = c.UpdateProfile(5, "Renamed");
    ASSERT_TRUE(profile.ok()) << profile.error;
    EXPECT_EQ(profile.value->characterDatas, changed.characterDatas)
        << "a profile write moved cells";
    // Puts the level back to 4, which the exact text at the end of the test expects.
    ASSERT_TRUE(c.UpdateProfile(4, "Renamed").ok());
    // Removing a cell can be repeated without an error, so a client may send it again after a lost
    // reply. Only 2_3 is left afterwards.
    ASSERT_TRUE(c.RemoveCell("0_0").ok());
    EXPECT_TRUE(c.RemoveCell("0_0").ok()) << "a cell that is not there is removed already";
    auto top = c.Top(3);
    ASSERT_TRUE(top.ok());
    // The shared service may hold any number of other players, so only the limit and the order are
    // checked, not who is in the list.
    EXPECT_LE(top.value->size(), 3u);
    EXPECT_TRUE(std::is_sorted(top.value->begin(), top.value->end(),
                               [](const Record& a, const Record& b) { return a.rank < b.rank; }));
    EXPECT_EQ(c.Request("GET", "/arena/top?limit=21").status, 422);
    auto raw = c.Request("GET", "/arena/records/" + me);
    // Compared as text, because parsing would hide the order of the keys. The rank is filled in
    // from the entry, as it depends on who else is stored.
    ASSERT_EQ(raw.status, 200);
    // The record's keys in their fixed order, the cell's too.
    EXPECT_EQ(*raw.value, "{\"id\":\"" + me + "\",\"rank\":" + std::to_string(entered.value->rank) +
                              ",\"fightingTime\":0,\"level\":4,\"nickName\":\"Renamed\","
                              "\"characterDatas\":{\"2_3\":{\"key\":\"2_3\",\"id\":104,\"level\":3,"
                              "\"statData\":{\"atk\":34,\"hp\":384,\"cri\":7}}}}");
}

// ---- Two players, one service
// --------------------------------------------------------------------

TEST(ArenaServicePlayers, AClientFightsAnothersRecordAndTheOtherHearsOfIt) {
    NEED_SERVICE();
    const std::string tag = RandomTag(), a = "alice" + tag, b = "bob" + tag;
    ArenaServiceClient alice(SharedUrl()), bob(SharedUrl());
    ASSERT_TRUE(alice.SignIn(a, "alice-secret-0123456789").ok());
    ASSERT_TRUE(bob.SignIn(b, "bob-secret-0123456789").ok());
    auto aliceIn = alice.Enter(Starter("Alice"));
    auto bobIn = bob.Enter(Starter("Bob"));
    ASSERT_TRUE(aliceIn.ok() && bobIn.ok());
    // The rest of the test needs Bob to rank worse: his win is then expected to exchange the two
    // ranks.
    ASSERT_LT(aliceIn.value->rank, bobIn.value->rank);  // entered first, ranked better

    std::mutex m;
    std::condition_variable cv;
    std::vector<Record> heard;
    // The stream's callback and the waiting test share the list of records, so both touch it only
    // under the mutex, and each new record wakes the waiter.
    alice.Listen([&](const Record& r) {
        std::lock_guard lock(m);
        heard.push_back(r);
        cv.notify_all();
    });
    // Searches everything heard so far, not just the newest record, so an event that came before
    // the wait began still counts. A condition must therefore not match an older record by
    // accident. It gives up with false after 30 seconds.
    auto waitFor = [&](auto pred) {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(30),
                           [&] { return std::any_of(heard.begin(), heard.end(), pred); });
    };
    EXPECT_TRUE(waitFor([&](const Record& r) { return r.rank == aliceIn.value->rank; }))
        << "the stream did not start with the record";

    // Bob reads Alice's record, fights it and wins.
    auto seen = bob.AtRank(aliceIn.value->rank);
    ASSERT_TRUE(seen.ok());
    ASSERT_EQ(seen.value->size(), 1u);
    EXPECT_EQ(seen.value->front().id, a);
    auto claim = bob.Claim(a);
    ASSERT_TRUE(claim.ok()) << claim.error;
    EXPECT_EQ(claim.value->player.id, b);
    EXPECT_EQ(claim.value->opponent.id, a);
    EXPECT_GT(claim.value->opponent.fightingTime, 0);
    // A claim locks both players with one common time, which is what fightingTime above zero
    // means. Until the fight is finished or the lock runs out, neither can be drawn into another,
    // hence the 409 for Alice.
    EXPECT_EQ(claim.value->player.fightingTime, claim.value->opponent.fightingTime);
    EXPECT_EQ(alice.Claim(b).status, 409) << "a locked participant was fought";
    auto fin = bob.Finish(claim.value->fightId, true);
    ASSERT_TRUE(fin.ok()) << fin.error;
    EXPECT_TRUE(fin.value->applied);
    // The winner takes the better rank and the loser gets the winner's old one. With Alice at 7
    // and Bob at 8, Bob ends at 7 and Alice at 8.
    EXPECT_EQ(fin.value->playerRank, aliceIn.value->rank);
    EXPECT_EQ(fin.value->opponentRank, bobIn.value->rank);
    // Finishing again changes nothing and says so.
    auto twice = bob.Finish(claim.value->fightId, true);
    ASSERT_TRUE(twice.ok());
    EXPECT_TRUE(twice.value->repeated);
    EXPECT_EQ(twice.value->playerRank, aliceIn.value->rank);
    // Alice only finishes fights of her own.
    EXPECT_EQ(alice.Finish(claim.value->fightId, true).status, 404);

    // Both conditions are needed to mean the end of the fight: her new rank and a lock that is
    // gone. No record sent before Bob finished has this rank.
    EXPECT_TRUE(waitFor([&](const Record& r) {
        return r.rank == bobIn.value->rank && r.fightingTime == 0;
    })) << "Alice did not hear of her lost rank";
    // Her own writes reach her stream as well.
    ASSERT_TRUE(alice.PutCell(Cell{"1_1", 102, 0, 25, 180, 5}).ok());
    EXPECT_TRUE(waitFor([&](const Record& r) { return r.characterDatas.count("1_1") == 1; }));
    // The callback refers to the mutex, the condition variable and the list, which were declared
    // after the client and so are destroyed before it. Listening has to end while they still
    // exist.
    alice.StopListening();
}

// ---- The fight gate, late finishes and bots (a service of their own) ---------------------------

TEST(ArenaServiceGate, TheServiceHoldsTheDailyCountAndTheCoolDown) {
    NEED_DATABASE();
    // The cool-down of 600 seconds is far longer than the test, so it never runs out by itself and
    // ends only where the test clears it.
    ServiceProcess service({{"VOSK_ARENA_FIGHTS_PER_DAY", "2"}, {"VOSK_ARENA_COOL_TIME", "600"}});
    ASSERT_TRUE(service.Start());
    const std::string tag = RandomTag();
    ArenaServiceClient p(service.url()), o(service.url());
    ASSERT_TRUE(o.SignIn("o" + tag, "opponent-secret-0123456").ok() && o.Enter(Starter("O")).ok());
    ASSERT_TRUE(p.SignIn("p" + tag, "player-secret-01234567").ok() && p.Enter(Starter("P")).ok());
    auto first = p.Claim("o" + tag);
    ASSERT_TRUE(first.ok()) << first.error;
    // A lost fight counts towards the day and starts the cool-down just as a won one does.
    ASSERT_TRUE(p.Finish(first.value->fightId, false).ok());
    EXPECT_EQ(p.Claim("o" + tag).status, 429) << "the cool-down was not held";
    ASSERT_TRUE(p.ClearCoolTime().ok());
    auto second = p.Claim("o" + tag);
    ASSERT_TRUE(second.ok()) << second.error;
    ASSERT_TRUE(p.Finish(second.value->fightId, false).ok());
    // Both limits answer with 429. Clearing the cool-down first leaves the daily count as the only
    // reason for the refusal that follows.
    ASSERT_TRUE(p.ClearCoolTime().ok());
    EXPECT_EQ(p.Claim("o" + tag).status, 429) << "a third fight on a day of two";
    auto gate = p.Gate();
    ASSERT_TRUE(gate.ok());
    // Two, not three: the refused claims were not counted.
    EXPECT_EQ(gate.value->fightCount, 2);
    // Recharging makes room for another fight on the same day, which the claim after it proves.
    ASSERT_TRUE(p.RechargeGate().ok());
    EXPECT_TRUE(p.Claim("o" + tag).ok());
    // The opponent's own count is its own.
    EXPECT_EQ(o.Gate().value->fightCount, 0);
}

TEST(ArenaServiceGate, AFinishAfterTheLockExpiredChangesNoRankAndFreesBoth) {
    NEED_DATABASE();
    // A lock of one second lets the test outlive it. The cool-down is off, as it plays no part
    // here.
    ServiceProcess service({{"VOSK_ARENA_FIGHT_TIME_LIMIT", "1"}, {"VOSK_ARENA_COOL_TIME", "0"}});
    ASSERT_TRUE(service.Start());
    const std::string tag = RandomTag();
    ArenaServiceClient top(service.url()), low(service.url());
    ASSERT_TRUE(top.SignIn("t" + tag, "top-secret-0123456789").ok() &&
                top.Enter(Starter("T")).ok());
    ASSERT_TRUE(low.SignIn("l" + tag, "low-secret-0123456789").ok() &&
                low.Enter(Starter("L")).ok());
    auto claim = low.Claim("t" + tag);
    ASSERT_TRUE(claim.ok());
    // Seconds on the service's clock, not a speed: the lock is over once two have passed.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    auto fin = low.Finish(claim.value->fightId, true);
    ASSERT_TRUE(fin.ok());
    // A late finish is a normal reply and not an error: it says that the time was over and that
    // the win was not applied.
    EXPECT_TRUE(fin.value->late);
    EXPECT_FALSE(fin.value->applied);
    // The fixed rank holds because this player was the first to enter a service started for this
    // test alone. Had the late win been applied, the rank would be 2.
    EXPECT_EQ(top.Get("t" + tag).value->rank, 1);
    EXPECT_EQ(top.Get("t" + tag).value->fightingTime, 0);
    EXPECT_EQ(low.Get("l" + tag).value->fightingTime, 0);
}

TEST(ArenaServiceBots, BotRecordsComeFromTheAdminCommandOnly) {
    NEED_DATABASE();
    ServiceProcess service(kNoGate);
    ASSERT_TRUE(service.Start());
    // The random part keeps runs that share the build directory from writing to the same file.
    const std::string file = std::string(VOSK_BINARY_DIR) + "/arena-bots-" + RandomTag() + ".json";
    {
        // The inner block closes the stream, so the whole text is on disk before the command reads
        // it.
        std::ofstream out(file);
        // The first bot has a cell 9_9, which lies outside the grid players are held to, and the
        // second has no cells at all. The command has to take both.
        out << R"([{"id":"bot_1","rank":1,"level":5,"nickName":"Rook","characterDatas":)"
               R"({"9_9":{"key":"9_9","id":106,"level":5,"statData":{"atk":90,"hp":200,"cri":27}}}},)"
               R"({"id":"bot_2","rank":2,"level":3,"nickName":"Pawn"}])";
    }
    // The command gets the database of the running service through its environment, so the service
    // sees the bots without a restart. Its output is dropped, and a failure shows as a nonzero
    // result.
    const std::string command = "VOSK_ARENA_DATABASE=\"" + service.database() + "\" " +
                                VOSK_ARENA_BIN + " put-bots " + file + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::remove(file.c_str());

    ArenaServiceClient c(service.url());
    ASSERT_TRUE(c.SignIn("player" + RandomTag(), "player-secret-0123456789").ok());
    auto entered = c.Enter(Starter("P"));
    ASSERT_TRUE(entered.ok());
    // Bots take up ranks like players do: with two of them stored, the first player enters at 3.
    EXPECT_EQ(entered.value->rank, 3) << "a new player ranks below the bots";
    auto bot = c.Get("bot_1");
    ASSERT_TRUE(bot.ok());
    EXPECT_EQ(bot.value->nickName, std::optional<std::string>("Rook"));
    EXPECT_EQ(bot.value->characterDatas.at("9_9").atk, 90) << "bots may name any cell";
    // Bot records stay closed even to a signed-in player. The comparison two lines on makes sure
    // that neither refused request left a trace.
    EXPECT_EQ(c.Request("PATCH", "/arena/records/bot_1", R"({"level":1})").status, 403);
    EXPECT_EQ(c.Request("DELETE", "/arena/records/bot_1/cells/9_9").status, 403);
    EXPECT_EQ(*c.Get("bot_1").value, *bot.value);
    // Fighting a bot is an ordinary fight.
    auto claim = c.Claim("bot_2");
    ASSERT_TRUE(claim.ok());
    auto fin = c.Finish(claim.value->fightId, true);
    ASSERT_TRUE(fin.ok());
    // The player comes from rank 3 and takes the bot's 2, and the bot drops to 3.
    EXPECT_EQ(fin.value->playerRank, 2);
    EXPECT_EQ(c.Get("bot_2").value->rank, 3);
}

}  // namespace
}  // namespace arena_test
