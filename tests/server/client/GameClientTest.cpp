// The game's side of the shared arena: its client fighting a second game's record through one
// service (two data folders), an unreachable service, and the rank race and refused exchanges
// run against the embedded store through the same seam as against the service. The tests that
// need a service are skipped unless VOSK_ARENA_TEST_DATABASE names a database to start one on
// (.ci/run sets it).
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>

#include "EmbeddedBackend.h"
#include "RaceFixture.h"
#include "ServerFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "services/ArenaIdentity.h"
#include "services/CloudManager.h"
#include "services/SharedArenaStore.h"

namespace arena_test {
namespace {

namespace fs = std::filesystem;
using vosk::CloudManager;
using vosk::CloudStatus;
using vosk::PlayerArenaData;
using vosk::SharedArenaStore;

#define NEED_DATABASE()                                                                       \
    if (TestDatabase().empty())                                                               \
    GTEST_SKIP() << "VOSK_ARENA_TEST_DATABASE is not set: no arena database to test against " \
                    "(.ci/run sets it)"

/// Temporary data folders, and the environment the game reads its settings from.
class GameFolders : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        root = fs::temp_directory_path() / ("vosk-arena-client-" + RandomTag());
        fs::create_directories(root);
        for (const char* name : {"VOSK_DATA_DIR", "VOSK_ARENA_SERVER"})
            if (const char* v = std::getenv(name)) saved[name] = v;
    }
    void TearDown() override {
        if (CloudManager::HasInstance())
            engine::DestroyImmediate(CloudManager::Instance()->gameObject());
        for (const char* name : {"VOSK_DATA_DIR", "VOSK_ARENA_SERVER"}) {
            if (saved.count(name))
                setenv(name, saved[name].c_str(), 1);
            else
                unsetenv(name);
        }
        fs::remove_all(root);
    }
    std::string Folder(const std::string& name) {
        fs::create_directories(root / name);
        return (root / name).string();
    }
    static PlayerArenaData Entry(const std::string& id, const std::string& name) {
        PlayerArenaData r = ToGame(Starter(name));
        r.id = id;
        return r;
    }
    fs::path root;
    std::map<std::string, std::string> saved;
};

// ---- Two games, one service
// ----------------------------------------------------------------------

using SharedArenaClient = GameFolders;

TEST_F(SharedArenaClient, AGameClientFightsASecondGamesRecordThroughTheService) {
    NEED_DATABASE();
    ServiceProcess service({{"VOSK_ARENA_FIGHTS_PER_DAY", "2"}, {"VOSK_ARENA_COOL_TIME", "600"}});
    ASSERT_TRUE(service.Start());
    // The second game: a data folder of its own; it entered first and ranks above.
    auto second = CloudManager::MakeSharedStore(service.url(), Folder("second"));
    auto them = second->SignIn("");
    ASSERT_TRUE(them);
    auto theirEntry = second->Enter(Entry(them->id, "Second"));
    ASSERT_EQ(theirEntry.status, CloudStatus::Ok) << theirEntry.error;
    std::mutex m;
    std::condition_variable cv;
    std::vector<PlayerArenaData> theyHeard;
    const int64_t listening = second->Listen(them->id, [&](const PlayerArenaData& r) {
        std::lock_guard lock(m);
        theyHeard.push_back(r);
        cv.notify_all();
    });
    ASSERT_NE(listening, 0);

    // The game under test finds the server by its setting and its identity in its own folder.
    setenv("VOSK_DATA_DIR", Folder("first").c_str(), 1);
    setenv("VOSK_ARENA_SERVER", service.url().c_str(), 1);
    CloudManager* cloud = CloudManager::Instance();
    ASSERT_NE(dynamic_cast<SharedArenaStore*>(cloud->backend()), nullptr);
    cloud->SignIn("");
    cloud->Flush();
    ASSERT_TRUE(cloud->IsSignedIn());
    const std::string me = cloud->user()->id;
    ASSERT_NE(me, them->id) << "two data folders are two players";
    std::optional<PlayerArenaData> mine;
    cloud->GetCurrentUserData(Entry(me, "First"), [&](const PlayerArenaData& r) { mine = r; });
    cloud->Flush();
    ASSERT_TRUE(mine);
    const int64_t myRank = mine->rank, theirRank = theirEntry.record->rank;
    ASSERT_LT(theirRank, myRank);
    std::vector<PlayerArenaData> iHeard;
    cloud->AddPlayerDataChanged(*mine, [&](const PlayerArenaData& r) { iHeard.push_back(r); });

    std::vector<PlayerArenaData> found;
    cloud->GetFightList(1, theirRank, theirRank + 1, [&](const auto& l) { found = l; });
    cloud->Flush();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, them->id);
    EXPECT_EQ(found[0].characterDatas.at("0_0").statData.hp, 200) << "their deployment travels";

    auto claim = [&] {
        std::optional<std::tuple<bool, PlayerArenaData, PlayerArenaData>> out;
        cloud->ClaimFighting(*mine, found[0],
                             [&](bool g, const auto& p, const auto& e) { out.emplace(g, p, e); });
        cloud->Flush();
        return out;
    };
    auto fight = claim();
    ASSERT_TRUE(fight && std::get<0>(*fight));
    auto [granted, player, enemy] = *fight;
    EXPECT_GT(enemy.fightingTime, 0);
    EXPECT_EQ(player.fightingTime, enemy.fightingTime) << "one stamp for both, the service's";
    EXPECT_EQ(second->ClaimFight(them->id, me, 60).status, CloudStatus::Refused)
        << "a participant in a fight was fought";
    cloud->FinishFighting(true, player, enemy);
    cloud->Flush();

    {
        std::unique_lock lock(m);
        EXPECT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] {
            return std::any_of(theyHeard.begin(), theyHeard.end(),
                               [&](const auto& r) { return r.rank == myRank; });
        })) << "the second game did not hear of its lost rank";
    }
    // The own record's stream reaches the game's listener on the main thread, via Update.
    for (int i = 0; i < 1500 && std::none_of(iHeard.begin(), iHeard.end(),
                                             [&](const auto& r) {
                                                 return r.rank == theirRank && r.fightingTime == 0;
                                             });
         ++i) {
        cloud->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(std::any_of(iHeard.begin(), iHeard.end(), [&](const auto& r) {
        return r.rank == theirRank;
    })) << "the game did not hear of its won rank";
    EXPECT_EQ(second->Read(me).record->rank, theirRank);
    EXPECT_EQ(second->Read(them->id).record->rank, myRank);

    // The service's gate (two a day, ten minutes apart) answers to the game's paid buttons.
    mine = second->Read(me).record;
    found[0] = *second->Read(them->id).record;
    auto cooling = claim();
    ASSERT_TRUE(cooling);
    EXPECT_FALSE(std::get<0>(*cooling)) << "the cool-down was not held";
    cloud->ClearFightCoolTime();
    cloud->Flush();
    auto second_fight = claim();
    ASSERT_TRUE(second_fight && std::get<0>(*second_fight)) << "the paid cool-down removal";
    cloud->FinishFighting(false, std::get<1>(*second_fight), std::get<2>(*second_fight));
    cloud->ClearFightCoolTime();
    cloud->Flush();
    auto third = claim();
    ASSERT_TRUE(third);
    EXPECT_FALSE(std::get<0>(*third)) << "a third fight on a day of two";
    cloud->RechargeFightCount();
    cloud->Flush();
    auto recharged = claim();
    ASSERT_TRUE(recharged && std::get<0>(*recharged)) << "the paid recharge";
    second->Unlisten(listening);
}

TEST_F(SharedArenaClient, TheSameDataFolderSignsInAsTheSamePlayer) {
    NEED_DATABASE();
    ServiceProcess service({});
    ASSERT_TRUE(service.Start());
    const std::string folder = Folder("one");
    auto first = CloudManager::MakeSharedStore(service.url(), folder)->SignIn("");
    auto again = CloudManager::MakeSharedStore(service.url(), folder)->SignIn("");
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->id, again->id);
    // Another folder holding the same id with another secret is refused.
    std::string error;
    auto stolen = vosk::ArenaIdentity::LoadOrCreate(Folder("two"), error);
    ASSERT_TRUE(stolen);
    stolen->playerId = first->id;
    SharedArenaStore impostor(service.url(), *stolen);
    EXPECT_FALSE(impostor.SignIn(""));
    EXPECT_EQ(impostor.Read(first->id).status, CloudStatus::Refused);
}

// ---- An unreachable service
// ----------------------------------------------------------------------

TEST_F(SharedArenaClient, AnUnreachableServiceAnswersConnectionFailedAndTheLobbyHearsNothing) {
    std::vector<std::string> logged;
    int listener = engine::Debug::AddLogListener([&](const std::string& line, const std::string&,
                                                     engine::LogType) { logged.push_back(line); });
    std::string error;
    auto identity = vosk::ArenaIdentity::LoadOrCreate(Folder("game"), error);
    ASSERT_TRUE(identity) << error;
    // A port nobody listens on.
    auto store = std::make_shared<SharedArenaStore>(
        "http://127.0.0.1:" + std::to_string(FreePort()), *identity);
    const std::string me = identity->playerId;
    struct Case {
        const char* what;
        std::function<std::pair<CloudStatus, std::string>()> run;
    };
    const Case cases[] = {
        {"read",
         [&] {
             auto r = store->Read(me);
             return std::pair(r.status, r.error);
         }},
        {"top",
         [&] {
             auto r = store->FirstByRank(20);
             return std::pair(r.status, r.error);
         }},
        {"last",
         [&] {
             auto r = store->LastByRank();
             return std::pair(r.status, r.error);
         }},
        {"at rank",
         [&] {
             auto r = store->AtRank(3);
             return std::pair(r.status, r.error);
         }},
        {"enter",
         [&] {
             auto r = store->Enter(Entry(me, "x"));
             return std::pair(r.status, r.error);
         }},
        {"profile",
         [&] {
             auto r = store->WriteProfile(me, 2, "x");
             return std::pair(r.status, r.error);
         }},
        {"cell",
         [&] {
             auto r = store->RemoveCell(me, "0_0");
             return std::pair(r.status, r.error);
         }},
        {"claim",
         [&] {
             auto r = store->ClaimFight(me, "bot_1", 60);
             return std::pair(r.status, r.error);
         }},
        {"finish",
         [&] {
             auto r = store->FinishFight(4, me, "bot_1", true, 60);
             return std::pair(r.status, r.error);
         }},
        {"recharge",
         [&] {
             auto r = store->RechargeFightCount();
             return std::pair(r.status, r.error);
         }},
        {"cool-down",
         [&] {
             auto r = store->ClearFightCoolTime();
             return std::pair(r.status, r.error);
         }},
    };
    for (const Case& c : cases) {
        auto [status, why] = c.run();
        EXPECT_EQ(status, CloudStatus::Failed) << c.what;
        EXPECT_EQ(why.rfind("connection_failed", 0), 0u) << c.what << ": " << why;
    }
    EXPECT_FALSE(store->SignIn(""));
    EXPECT_EQ(store->Listen(me, [](const PlayerArenaData&) {}), 0);
    // Reads right after a failure are not sent: an opponent search does not wait out one
    // time-out per rank.
    EXPECT_NE(store->AtRank(4).error.find("not asked again"), std::string::npos);

    // Through the game's client: no record and no opponent ever reach the lobby (its own
    // time-out shows the notice); the top list comes back empty.
    CloudManager* cloud = CloudManager::Instance();
    cloud->UseBackend(store);
    cloud->SignIn("");
    int records = 0;
    std::optional<std::vector<PlayerArenaData>> top;
    cloud->GetCurrentUserData(Entry(me, "x"), [&](const auto&) { ++records; });
    cloud->CheckFighting(Entry("bot_1", "x"), [&](const auto&) { ++records; });
    cloud->GetTopRankList([&](const auto& l) { top = l; });
    cloud->Flush();
    EXPECT_FALSE(cloud->IsSignedIn());
    EXPECT_EQ(records, 0);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->empty());
    engine::Debug::DrainThreadQueue();  // the worker's lines
    engine::Debug::RemoveLogListener(listener);
    ASSERT_FALSE(logged.empty()) << "the failures were not logged";
    for (const auto& line : logged)
        EXPECT_EQ(line.find(identity->secret), std::string::npos) << "the secret was logged";
}

// ---- The same race and refusals on one machine
// ----------------------------------------------------------

using EmbeddedArena = GameFolders;

TEST_F(EmbeddedArena, ThirtyTwoGamesOnOneMachineFightFiftyTimesEachAndRanksStayAPermutation) {
    EmbeddedBackend backend((root / "arena.db").string());
    RaceOutcome race = RunRace(backend, RandomTag(), 32, 50);
    ExpectRaceConsistent(backend, race, 32 * 50);
    const auto applied = std::count_if(race.fights.begin(), race.fights.end(),
                                       [](const auto& f) { return f.applied; });
    EXPECT_GT(applied, 0) << "no fight changed a rank: the race proved nothing";
}

// Sign-in tokens, record ownership, cell checks and bot writes guard one player's record from
// another's client; one machine holds one player's store, so only the fight refusals apply.
TEST_F(EmbeddedArena,
       RefusedExchangesChangeNothingWhileTokenOwnerCellAndBotRefusalsAreServiceOnly) {
    EmbeddedBackend backend((root / "arena.db").string());
    ExpectRefusedExchangesChangeNothing(backend, true);
}

}  // namespace
}  // namespace arena_test
