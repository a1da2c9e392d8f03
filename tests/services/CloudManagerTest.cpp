// The arena client over an embedded store in memory: results reach their callbacks on the main
// thread, first ranks and exchanges come from the store, the opponent search keeps its window
// and its bound, and listeners are one per record.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/core/GameObject.h"
#include "services/ArenaStoreTesting.h"
#include "services/CloudManager.h"
#include "services/EmbeddedArenaStore.h"

using namespace vosk;

namespace {

// The smallest record the store accepts for these tests: one survivor of kind 101 on "0_0". Rank 0
// stands for a player who has not been ranked yet.
PlayerArenaData Rec(const std::string& id, int64_t rank = 0) {
    PlayerArenaData r;
    r.id = id;
    r.rank = rank;
    r.nickName = id;
    Character::ArenaData c("0_0");
    c.id = 101;
    r.characterDatas["0_0"] = c;
    return r;
}

/// Counts the rank queries; optionally answers each with a second record sharing the rank.
class CountingStore : public EmbeddedArenaStore {
public:
    using EmbeddedArenaStore::EmbeddedArenaStore;
    // The twin has the same rank and its own id. Ranks nobody holds stay empty, so the twin option
    // does not fill gaps in a search.
    CloudListReply AtRank(int64_t rank) override {
        ++queries;
        CloudListReply r = EmbeddedArenaStore::AtRank(rank);
        if (twin && !r.records.empty()) {
            PlayerArenaData copy = r.records[0];
            copy.id += "_twin";
            r.records.push_back(copy);
        }
        return r;
    }
    // Atomic because the store is called on the client's worker thread while the test reads the
    // count on its own.
    std::atomic<int> queries{0};
    bool twin = false;
};

class CloudManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<PlayerArenaData> bots;
        for (int i = 1; i <= 10; ++i) bots.push_back(Rec("bot_" + std::to_string(i), i));
        // The store's clock reads `now`, so a test moves time by changing that member and never
        // has to sleep.
        store = std::make_shared<CountingStore>(":memory:", bots, [this] { return now.load(); });
        cloud = CloudManager::Instance();
        cloud->UseBackend(store);
        // SetUp and the test body run on the same thread, so this is the thread the callbacks are
        // expected on.
        main = std::this_thread::get_id();
    }
    void TearDown() override { engine::DestroyImmediate(cloud->gameObject()); }

    std::shared_ptr<CountingStore> store;
    CloudManager* cloud = nullptr;
    std::thread::id main;
    std::atomic<int64_t> now{2'000'000};
};

TEST_F(CloudManagerTest, AFirstEntryIsRankedByTheStoreAndAnsweredOnTheMainThread) {
    std::vector<PlayerArenaData> got;
    bool onMain = true;
    auto keep = [&](const PlayerArenaData& r) {
        // Once one callback arrives on another thread the flag stays false, whatever the later
        // ones do.
        onMain = onMain && std::this_thread::get_id() == main;
        got.push_back(r);
    };
    cloud->GetCurrentUserData(Rec("me", 99), keep);
    cloud->GetCurrentUserData(Rec("you"), keep);
    cloud->GetCurrentUserData(Rec(""), keep);  // names nobody: never sent
    cloud->Flush();
    // Three requests and two answers: the one with an empty id calls nothing back. Ten bots are
    // seeded, so the newcomers get 11 and 12, and the 99 asked for by "me" is ignored.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(got[0].rank, 11);
    EXPECT_EQ(got[1].rank, 12);

    cloud->GetCurrentUserData(Rec("me", 3), keep);
    cloud->Flush();
    EXPECT_EQ(got.back().rank, 11) << "the stored record wins";

    std::vector<PlayerArenaData> top;
    cloud->GetTopRankList([&](const auto& list) { top = list; });
    cloud->Flush();
    ASSERT_EQ(top.size(), 12u);
    EXPECT_EQ(top.front().id, "bot_1");
    EXPECT_EQ(top.back().id, "you");
}

TEST_F(CloudManagerTest, TheOpponentSearchDrawsOnlyFromItsWindowAndStopsWhenFull) {
    std::vector<PlayerArenaData> list;
    int calls = 0;
    auto keep = [&](const auto& l) {
        list = l;
        ++calls;
    };
    // The window includes its lower end and leaves out its upper one, so 4 to 9 means ranks 4, 5,
    // 6, 7 and 8.
    cloud->GetFightList(3, 4, 9, keep);
    cloud->Flush();
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(list.size(), 3u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_GE(list[i].rank, 4);
        EXPECT_LT(list[i].rank, 9);
        if (i) {
            // Strictly rising ranks prove two things at once: the list is sorted, and no rank was
            // drawn twice.
            EXPECT_LT(list[i - 1].rank, list[i].rank);
        }
    }
    // Each of these ranks has one holder, so three queries fill a list of three and the search
    // asks no more.
    EXPECT_EQ(store->queries.load(), 3);

    cloud->GetFightList(3, 1, 2, keep);
    cloud->Flush();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].rank, 1) << "a window of one rank";

    // The counter still holds the queries of the searches above. The callback below also runs
    // inside the call itself, which is why no Flush stands between it and the check.
    store->queries = 0;
    cloud->GetFightList(3, 5, 5, keep);  // empty: answered at once, nothing asked
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(store->queries.load(), 0);
}

TEST_F(CloudManagerTest, SharedRanksAllEnterAndTheBestGoesWhenOverTheCount) {
    store->twin = true;
    std::vector<PlayerArenaData> list;
    // Ranks 1 and 2 give two records each. After the first query there are two, fewer than the
    // three wanted; the second brings them to four, and one with rank 1 is dropped. That leaves 1,
    // 2, 2.
    cloud->GetFightList(3, 1, 3, [&](const auto& l) { list = l; });
    cloud->Flush();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].rank, 1);
    EXPECT_EQ(list[1].rank, 2);
    EXPECT_EQ(list[2].rank, 2);
}

TEST_F(CloudManagerTest, ASearchOverAWideEmptyWindowSendsABoundedNumberOfQueries) {
    // The bots end at rank 10, so no rank from 100 upwards ever yields a record. Without a limit
    // the search would go on through nearly a million of them.
    cloud->fightListMaxQueries = 8;
    std::vector<PlayerArenaData> list;
    int calls = 0;
    cloud->GetFightList(3, 100, 1'000'000, [&](const auto& l) {
        list = l;
        ++calls;
    });
    cloud->Flush();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(store->queries.load(), 8);
}

TEST_F(CloudManagerTest, AClaimedFightWonInTimeExchangesTheRanksOnce) {
    PlayerArenaData me = Rec("bot_7", 7), them = Rec("bot_3", 3);
    ASSERT_TRUE(test::ClaimFight(*cloud, me, them));
    EXPECT_EQ(me.fightingTime, now.load());
    EXPECT_NE(cloud->currentFightId(), 0);

    // Starts as true, so the check below fails if the callback does not run at all as well as when
    // the claim is granted.
    bool again = true;
    cloud->ClaimFighting(
        Rec("bot_1", 1), them,
        [&](bool ok, const PlayerArenaData&, const PlayerArenaData&) { again = ok; });
    cloud->Flush();
    EXPECT_FALSE(again) << "the opponent is in a fight";

    now += 30;
    cloud->FinishFighting(true, me, them);
    cloud->FinishFighting(true, me, them);  // no fight kept any more: nothing sent
    cloud->Flush();
    EXPECT_EQ(store->Read("bot_7").record->rank, 3);
    EXPECT_EQ(store->Read("bot_3").record->rank, 7);
    EXPECT_EQ(store->Read("bot_7").record->fightingTime, 0);
}

TEST_F(CloudManagerTest, OneListenerPerRecordDeliversEveryChangeAndDeployEditsWriteOneCell) {
    std::vector<PlayerArenaData> seen;
    PlayerArenaData me = Rec("bot_4", 4);
    cloud->AddPlayerDataChanged(me, [&](const PlayerArenaData& r) { seen.push_back(r); });
    // The same record is registered a second time. The single delivery checked below shows that
    // the two do not add up.
    cloud->AddPlayerDataChanged(me, [&](const PlayerArenaData& r) { seen.push_back(r); });
    cloud->Flush();
    ASSERT_EQ(seen.size(), 1u) << "the record at once, by one listener";

    Character::ArenaData cell("2_3");
    cell.id = 105;
    cell.level = 4;
    me.characterDatas["2_3"] = cell;
    cloud->ChangeDeploy(me, "2_3");
    me.characterDatas.erase("0_0");
    cloud->ChangeDeploy(me, "0_0");
    cloud->Flush();
    // One delivery at registration and one for each of the two edits.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back().characterDatas.size(), 1u);
    EXPECT_EQ(seen.back().characterDatas.at("2_3").level, 4);
    EXPECT_EQ(store->Read("bot_4").record->characterDatas.count("0_0"), 0u);
}

// ---- a store file held by another program -----------------------------------------------------

using HeldLock = test::HeldStoreLock;

// Like the fixture above, but over a file on disk, because another connection can lock a file but
// not a private database in memory.
class CloudManagerHeldFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("vosk-cloud-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "arena.db").string();
        for (int i = 1; i <= 10; ++i) bots.push_back(Rec("bot_" + std::to_string(i), i));
        cloud = CloudManager::Instance();
    }
    void TearDown() override {
        // The client goes first so that its store has closed the files before the folder is
        // removed.
        engine::DestroyImmediate(cloud->gameObject());
        std::filesystem::remove_all(dir);
    }
    /// A store opened by the worker at its first call, giving up on a held lock at
    /// once (the lock is held all along, so how long it waits decides nothing).
    void UseStore() {
        cloud->UseBackend(std::make_shared<EmbeddedArenaStore>(
            path, bots, [this] { return now.load(); }, ArenaStoreOptions{5, true}));
    }

    std::filesystem::path dir;
    std::string path;
    std::vector<PlayerArenaData> bots;
    CloudManager* cloud = nullptr;
    std::atomic<int64_t> now{2'000'000};
};

TEST_F(CloudManagerHeldFile, AStoreHeldAtStartAnswersAgainOnceFreeAndSaysWhyMeanwhile) {
    // A temporary that is gone by the end of the line: it creates and seeds the file and closes it
    // again, which leaves the lock free for `other`.
    EmbeddedArenaStore(path, bots);  // the file exists, as after an earlier game
    HeldLock other(path);
    UseStore();
    // Optional, so that an answer with an empty list can be told from no answer at all.
    std::optional<std::vector<PlayerArenaData>> top;
    cloud->GetTopRankList([&](const std::vector<PlayerArenaData>& l) { top = l; });
    bool entered = false;
    cloud->GetCurrentUserData(Rec("me"), [&](const PlayerArenaData&) { entered = true; });
    cloud->Flush();
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->empty());
    // The two requests fail differently: the rank list is answered with an empty list, while the
    // player's own record gets no callback.
    EXPECT_FALSE(entered);
    EXPECT_STREQ(cloud->TroubleTextKey(), "arena_store_busy");

    other.Release();
    // No new backend is set. The same store has to recover by itself at its next call.
    cloud->GetTopRankList([&](const std::vector<PlayerArenaData>& l) { top = l; });
    cloud->GetCurrentUserData(Rec("me"), [&](const PlayerArenaData&) { entered = true; });
    cloud->Flush();
    EXPECT_EQ(top->size(), 10u) << "the store opened at the next call";
    EXPECT_TRUE(entered);
    // With the store open there is no particular trouble left to name, so the key is back to the
    // general one.
    EXPECT_STREQ(cloud->TroubleTextKey(), "connection_failed");
}

TEST_F(CloudManagerHeldFile, AFinishWhileTheFileIsHeldIsToldDelayedAndCountsAtTheNextOpening) {
    UseStore();
    PlayerArenaData me = Rec("bot_7", 7), them = Rec("bot_3", 3);
    ASSERT_TRUE(test::ClaimFight(*cloud, me, them));

    // Taken after the claim has been written, so the finish is the first call to meet the lock.
    HeldLock other(path);
    now += 30;
    std::optional<CloudFinishReply> heard;
    cloud->FinishFighting(true, me, them, [&](const CloudFinishReply& r) { heard = r; });
    cloud->Flush();
    ASSERT_TRUE(heard) << "the caller hears of the finish";
    EXPECT_TRUE(heard->delayed);

    bool claimed = true;
    cloud->ClaimFighting(
        Rec("bot_9", 9), Rec("bot_8", 8),
        [&](bool ok, const PlayerArenaData&, const PlayerArenaData&) { claimed = ok; });
    cloud->Flush();
    EXPECT_FALSE(claimed);
    EXPECT_EQ(cloud->lastClaimStatus(), CloudStatus::Failed) << "not reached, not a live lock";

    // The finish came 30 seconds after the claim and is judged by that moment. The ten minutes
    // added here do not make it late.
    now += 600;
    other.Release();
    std::optional<PlayerArenaData> mine;
    // Any call that opens the store's file for writing would do; this is the one a returning
    // player makes. It applies the kept win first, so the answer already carries rank 3 and a
    // cleared lock.
    cloud->GetCurrentUserData(Rec("bot_7"), [&](const PlayerArenaData& r) { mine = r; });
    cloud->Flush();
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->rank, 3) << "the lobby's next opening counts the kept win";
    EXPECT_EQ(mine->fightingTime, 0);
}

}  // namespace
