/*
 * Drives the arena store directly, without a client or its worker thread, over a real SQLite file
 * in a folder made anew for each test. The store is given a clock that reads a counter, so lock
 * ages are exact and no test sleeps. Fights go through a claim, which stamps both records, and a
 * finish, which must name the claimed fight and may exchange the ranks. A second connection holds
 * the write lock to make calls fail, and a finish caught that way is followed through a side file
 * until it is applied. The last test lets eight threads play on one file and checks that the ranks
 * still run from 1 without gaps or repeats.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "services/ArenaStoreTesting.h"
#include "services/EmbeddedArenaStore.h"

using namespace vosk;

namespace {

namespace fs = std::filesystem;

// Builds a record whose cells can be told apart: cell i is "i_0" with kind 101 + i, attack and hp
// growing with i. StoreRec("a", 0, 3) thus ends with kind 103 on "2_0", with 102 hp.
PlayerArenaData StoreRec(const std::string& id, int64_t rank = 0, int cells = 1) {
    PlayerArenaData r;
    r.id = id;
    r.rank = rank;
    r.level = 3;
    r.nickName = "n_" + id;
    for (int i = 0; i < cells; ++i) {
        Character::ArenaData c(std::to_string(i) + "_0");
        c.id = 101 + i;
        c.level = 2;
        c.statData = {10 + i, 100 + i, 5};
        r.characterDatas[c.key] = c;
    }
    return r;
}

// Bot i holds rank i, so in the tests below an id also tells the rank a bot started with.
std::vector<PlayerArenaData> Bots(int n) {
    std::vector<PlayerArenaData> bots;
    for (int i = 1; i <= n; ++i) bots.push_back(StoreRec("bot_" + std::to_string(i), i));
    return bots;
}

// Holds the folder, the file path and the clock. Stores are opened by the tests themselves, since
// many need two in a row or one that meets a lock.
class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vosk-arena-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "arena.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // The bots matter only for a file that is still new. Reopening an existing one with another
    // count changes nothing, and Open() with none is the plain way to look at what was left
    // behind.
    std::unique_ptr<EmbeddedArenaStore> Open(int bots = 0) {
        auto s =
            std::make_unique<EmbeddedArenaStore>(path, Bots(bots), [this] { return now.load(); });
        EXPECT_EQ(s->openError(), "");
        return s;
    }
    // The limit is far above any number of records used here, so this is the whole table in rank
    // order. A lost rank shows as a gap, a shared one as a repeat.
    std::vector<int64_t> Ranks(EmbeddedArenaStore& s) {
        std::vector<int64_t> out;
        for (const auto& r : s.FirstByRank(100000).records) out.push_back(r.rank);
        return out;
    }

    /// A store whose calls give up on a held lock at once: the holder keeps it all along, so
    /// what a call meets does not hang on how long it waits.
    std::unique_ptr<EmbeddedArenaStore> OpenImpatient(int bots = 0) {
        return std::make_unique<EmbeddedArenaStore>(
            path, Bots(bots), [this] { return now.load(); }, ArenaStoreOptions{5});
    }

    /// Finishes kept in the side file.
    int64_t KeptOnDisk() {
        // Opens the side file on a connection of its own, so the count is what is really on disk
        // and not what the store remembers. It gives -1 when the file or its table cannot be read,
        // which keeps "nothing kept" (0) apart from "nothing to look at". Finalizing a null
        // statement is allowed in SQLite, so the failed path needs no check.
        sqlite3* db = nullptr;
        int64_t n = -1;
        if (sqlite3_open((path + "-pending").c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM finish", -1, &st, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                n = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return n;
    }

    fs::path dir;
    std::string path;
    // Atomic so that the clock can be read from any thread a store is called on. Every store
    // opened by the fixture shares it, also across a reopen.
    std::atomic<int64_t> now{1'000'000};
};

using HeldLock = test::HeldStoreLock;

TEST_F(StoreFile, FirstEntriesTakeTheNextRankAndAStoredRecordWinsOverTheCaller) {
    auto s = Open();
    EXPECT_EQ(s->LastByRank().status, CloudStatus::NotFound);
    auto a = s->Enter(StoreRec("a", 99));
    ASSERT_EQ(a.status, CloudStatus::Ok);
    EXPECT_EQ(a.record->rank, 1) << "the store gives the first rank, not the caller";
    EXPECT_EQ(s->Enter(StoreRec("b")).record->rank, 2);

    // The second entry brings level 9 and three cells. The stored record has level 3 and one cell,
    // and it comes back untouched.
    PlayerArenaData again = StoreRec("a", 0, 3);
    again.level = 9;
    auto back = s->Enter(again);
    ASSERT_EQ(back.status, CloudStatus::Ok);
    EXPECT_EQ(back.record->rank, 1);
    EXPECT_EQ(back.record->level, 3);
    EXPECT_EQ(back.record->characterDatas.size(), 1u);
    // An empty id is turned down as a request, which is not the same as Failed, the answer of a
    // store that cannot work.
    EXPECT_EQ(s->Enter(StoreRec("")).status, CloudStatus::Refused);
}

TEST_F(StoreFile, ReadsAreBoundedAndOrderedByRank) {
    auto s = Open(30);
    auto top = s->FirstByRank(20);
    ASSERT_EQ(top.status, CloudStatus::Ok);
    ASSERT_EQ(top.records.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(top.records[i].rank, i + 1);
    EXPECT_EQ(top.records[4].id, "bot_5");
    const auto& cell = top.records[4].characterDatas.at("0_0");
    EXPECT_EQ(cell.id, 101);
    EXPECT_EQ(cell.statData.hp, 100);
    EXPECT_EQ(s->LastByRank().record->id, "bot_30");
    auto at = s->AtRank(17);
    ASSERT_EQ(at.records.size(), 1u);
    EXPECT_EQ(at.records[0].id, "bot_17");
    // A rank nobody holds gives an empty list, while a missing id is answered with NotFound.
    EXPECT_TRUE(s->AtRank(31).records.empty());
    EXPECT_EQ(s->Read("nobody").status, CloudStatus::NotFound);
}

TEST_F(StoreFile, LockLifetimeIsMeasuredOnTheStoresClockAndAFutureStampIsNotALock) {
    struct Case {
        int64_t stamp;
        bool live;
    };
    const int64_t t = 5000;
    // With a lifetime of 60 a lock is live at ages 0 to 59. At t = 5000 a stamp of 4941 is 59
    // seconds old and live, 4940 is 60 old and over, and 5010 lies ahead of the clock and does not
    // count. Stamp 0 is the value of a record that is not locked.
    for (Case c : {Case{t - 59, true}, Case{t - 60, false}, Case{t, true}, Case{0, false},
                   Case{-3, false}, Case{t + 10, false}}) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(EmbeddedArenaStore::LockLive(c.stamp, t, 60), c.live);
    }
}

TEST_F(StoreFile, AWonFightInTimeExchangesTheRanksOnceAndClearsOnlyThePlayersLock) {
    auto s = Open(7);
    auto claim = s->ClaimFight("bot_7", "bot_3", 60);
    ASSERT_EQ(claim.status, CloudStatus::Ok);
    EXPECT_EQ(claim.stamp, now.load());
    // One stamp for both records. Either side is then busy, which the two refused claims below
    // check in turn.
    EXPECT_EQ(claim.player->fightingTime, now.load());
    EXPECT_EQ(claim.enemy->fightingTime, now.load());
    EXPECT_EQ(s->ClaimFight("bot_1", "bot_3", 60).status, CloudStatus::Refused)
        << "the opponent is locked";
    EXPECT_EQ(s->ClaimFight("bot_7", "bot_1", 60).status, CloudStatus::Refused)
        << "so is the player";

    // The last second in which a lock of 60 is still live.
    now += 59;
    auto done = s->FinishFight(claim.fightId, "bot_7", "bot_3", true, 60);
    ASSERT_EQ(done.status, CloudStatus::Ok);
    EXPECT_TRUE(done.exchanged);
    // Player and opponent trade places, 7 for 3, so no other rank has to move.
    EXPECT_EQ(s->Read("bot_7").record->rank, 3);
    EXPECT_EQ(s->Read("bot_3").record->rank, 7);
    EXPECT_EQ(s->Read("bot_7").record->fightingTime, 0);
    EXPECT_EQ(s->Read("bot_3").record->fightingTime, claim.stamp) << "runs out on its own";

    // A second exchange would undo the first, putting the player back on 7, so a repeated finish
    // must not be applied.
    EXPECT_EQ(s->FinishFight(claim.fightId, "bot_7", "bot_3", true, 60).status,
              CloudStatus::Refused)
        << "a fight counts once";
    EXPECT_EQ(s->Read("bot_7").record->rank, 3);
}

TEST_F(StoreFile, LateForeignOrLostFightsChangeNoRank) {
    auto s = Open(8);
    // Too late: nothing written, the lock stays until it runs out.
    auto late = s->ClaimFight("bot_7", "bot_3", 60);
    // One second past the lifetime, two more than the finish that still counted in the test above.
    now += 61;
    EXPECT_EQ(s->FinishFight(late.fightId, "bot_7", "bot_3", true, 60).status,
              CloudStatus::Refused);
    EXPECT_EQ(s->Read("bot_7").record->rank, 7);
    // The refusal writes nothing at all, so even the stale stamp is still there. It no longer
    // blocks anyone, which is why the same pair can be claimed again below.
    EXPECT_EQ(s->Read("bot_7").record->fightingTime, late.stamp);

    // Lost: only the player's lock goes.
    auto lost = s->ClaimFight("bot_7", "bot_3", 60);
    ASSERT_EQ(lost.status, CloudStatus::Ok);
    // Right players, wrong id. The refusal leaves the real fight open, and the next line finishes
    // it under its own id.
    EXPECT_EQ(s->FinishFight(lost.fightId + 1, "bot_7", "bot_3", true, 60).status,
              CloudStatus::Refused)
        << "another fight's id";
    auto done = s->FinishFight(lost.fightId, "bot_7", "bot_3", false, 60);
    EXPECT_EQ(done.status, CloudStatus::Ok);
    EXPECT_FALSE(done.exchanged);
    EXPECT_EQ(s->Read("bot_7").record->fightingTime, 0);
    EXPECT_EQ(s->Read("bot_3").record->fightingTime, lost.stamp);

    // A win against an opponent ranked below is no exchange.
    now += 61;
    auto down = s->ClaimFight("bot_2", "bot_8", 60);
    // Rank 2 beats rank 8. Exchanging would punish the winner, so the finish is accepted and the
    // ranks stay as they are.
    auto won = s->FinishFight(down.fightId, "bot_2", "bot_8", true, 60);
    EXPECT_EQ(won.status, CloudStatus::Ok);
    EXPECT_FALSE(won.exchanged);
    EXPECT_EQ(Ranks(*s), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    // A clock turned back leaves a stamp in the future: not a lock that can finish a fight.
    auto ahead = s->ClaimFight("bot_4", "bot_1", 60);
    // The stamp now lies 30 seconds ahead of the clock. Its age is negative, so the lock is not
    // live and the win changes no rank.
    now -= 30;
    EXPECT_EQ(s->FinishFight(ahead.fightId, "bot_4", "bot_1", true, 60).status,
              CloudStatus::Refused);
    EXPECT_EQ(s->Read("bot_4").record->rank, 4);
}

TEST_F(StoreFile, CellWritesReachListenersAfterCommitAndSurviveAReopen) {
    {
        auto s = Open(3);
        std::vector<PlayerArenaData> seen;
        // Listen calls back before it returns, so the listener has the starting record without a
        // read of its own. The token is what Unlisten needs later.
        int64_t token = s->Listen("bot_2", [&](const PlayerArenaData& r) { seen.push_back(r); });
        ASSERT_NE(token, 0);
        ASSERT_EQ(seen.size(), 1u) << "the record as it stands, at once";

        Character::ArenaData cell("4_3");
        cell.id = 107;
        cell.level = 5;
        cell.statData = {40, 300, 9};
        EXPECT_EQ(s->WriteCell("bot_2", cell).status, CloudStatus::Ok);
        // The delivery has happened by the time WriteCell returns, so no waiting is needed here.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen.back().characterDatas.at("4_3").statData.hp, 300);
        EXPECT_EQ(s->RemoveCell("bot_2", "0_0").status, CloudStatus::Ok);
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen.back().characterDatas.count("0_0"), 0u);
        EXPECT_EQ(s->WriteProfile("bot_2", 12, "Nina").status, CloudStatus::Ok);
        EXPECT_EQ(seen.back().nickName, "Nina");
        // A write for an unknown id is answered NotFound and creates no record; the reopened file
        // below still holds just three.
        EXPECT_EQ(s->WriteCell("nobody", cell).status, CloudStatus::NotFound);

        s->WriteCell("bot_1", cell);
        // Four so far: the record at registration, the cell written, the cell removed and the
        // profile.
        EXPECT_EQ(seen.size(), 4u) << "another record's change is not delivered";
        s->Unlisten(token);
        // The listener is gone but the write still counts. The empty cell list after the reopen
        // depends on it.
        s->RemoveCell("bot_2", "4_3");
        EXPECT_EQ(seen.size(), 4u);
    }
    // Ten bots are offered to a file that already holds three records. Ranks 1 to 3 alone prove
    // that none was added.
    auto s = Open(10);  // not fresh: the seed is not written again
    EXPECT_EQ(Ranks(*s), (std::vector<int64_t>{1, 2, 3}));
    auto r = s->Read("bot_2").record;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->level, 12);
    // "0_0" and "4_3" were both removed before the first store closed.
    EXPECT_EQ(r->characterDatas.size(), 0u);
}

TEST_F(StoreFile, AFileThatIsNotAStoreAnswersFailed) {
    {
        std::ofstream junk(path, std::ios::binary);
        // The stream closes with this block, so the bytes are on disk before the store opens the
        // file.
        junk << std::string(8192, 'x');
    }
    // A bad file does not make the constructor throw. The trouble is kept in openError, and each
    // call below answers Failed, which the caller must check before touching a record.
    EmbeddedArenaStore s(path, Bots(3));
    EXPECT_NE(s.openError(), "");
    EXPECT_EQ(s.Read("bot_1").status, CloudStatus::Failed);
    EXPECT_EQ(s.Enter(StoreRec("a")).status, CloudStatus::Failed);
    EXPECT_EQ(s.ClaimFight("a", "b", 60).status, CloudStatus::Failed);
    EXPECT_EQ(s.FirstByRank(20).status, CloudStatus::Failed);
}

TEST_F(StoreFile, AStoreBusyWhileOpeningOpensAtItsNextCallOnceTheLockIsGone) {
    // Creates and seeds the file, then closes it at once. The store under test must find an
    // existing file whose lock is already taken.
    Open(3).reset();
    HeldLock other(path);
    auto s = OpenImpatient();
    EXPECT_NE(s->openError(), "");
    EXPECT_EQ(s->Read("bot_1").status, CloudStatus::Failed);
    EXPECT_EQ(s->Enter(Rec("me")).status, CloudStatus::Failed);
    EXPECT_STREQ(s->TroubleTextKey(), "arena_store_busy") << "the player is told why";

    other.Release();
    // The same store object as before, with nothing done to it in between: the call itself tries
    // the opening again.
    auto bot = s->Read("bot_1");
    ASSERT_EQ(bot.status, CloudStatus::Ok) << "not failed until the game restarts";
    EXPECT_EQ(bot.record->rank, 1);
    EXPECT_EQ(s->openError(), "");
    EXPECT_EQ(s->Enter(Rec("me")).record->rank, 4);
    EXPECT_STREQ(s->TroubleTextKey(), "connection_failed");
}

TEST_F(StoreFile, AStoreOpenedAtItsFirstCallSeedsANewFileThen) {
    EmbeddedArenaStore s(
        path, Bots(2), [this] { return now.load(); },
        ArenaStoreOptions{5, /*openOnFirstCall=*/true});
    // With openOnFirstCall the constructor does not touch the disk, so the slow part falls on
    // whichever thread makes the first call.
    EXPECT_FALSE(fs::exists(path)) << "nothing opened on the caller's thread";
    // This call creates the file, seeds both bots and then answers, so the last rank belongs to
    // the second one.
    EXPECT_EQ(s.LastByRank().record->id, "bot_2");
}

// A fight finished while another connection holds the file: kept, then counted once at the
// store's next write, judged at the moment it came (the lock has run out since).
TEST_F(StoreFile, AFinishThatMeetsAHeldLockIsKeptAndCountsOnceAtTheNextWrite) {
    struct Case {
        const char* name;
        bool win;
        int64_t playerRank, enemyRank;
    };
    // A kept win must exchange 7 and 3; a kept loss must leave both ranks alone and merely clear
    // the player's lock.
    for (Case c : {Case{"won", true, 3, 7}, Case{"lost", false, 7, 3}}) {
        SCOPED_TRACE(c.name);
        // Gives each case an empty folder. Without it the second case would start from the first
        // one's file, with the ranks already exchanged and no new seed.
        TearDown();
        SetUp();
        auto s = OpenImpatient(7);
        std::vector<int64_t> heard;
        s->Listen("bot_7", [&](const PlayerArenaData& r) { heard.push_back(r.rank); });
        auto claim = s->ClaimFight("bot_7", "bot_3", 60);
        ASSERT_EQ(claim.status, CloudStatus::Ok);
        // Within the 60 seconds of the lock. This is the moment by which the finish is judged,
        // however late it is applied.
        now += 40;

        HeldLock other(path);
        auto done = s->FinishFight(claim.fightId, "bot_7", "bot_3", c.win, 60);
        // Failed says that nothing was written to the store; `delayed` is what tells the caller
        // that the result is not lost.
        EXPECT_EQ(done.status, CloudStatus::Failed);
        EXPECT_TRUE(done.delayed) << "kept, not only logged";
        EXPECT_EQ(s->pendingFinishes(), 1u);
        // Keeping it twice would apply the exchange twice and so cancel it.
        EXPECT_EQ(s->FinishFight(claim.fightId, "bot_7", "bot_3", c.win, 60).status,
                  CloudStatus::Refused)
            << "a kept fight is not kept twice";
        // SQLite lets others read while a connection holds the write lock taken by BEGIN
        // IMMEDIATE, so the old rank is visible and not an error.
        EXPECT_EQ(s->Read("bot_7").record->rank, 7) << "reads go on; nothing applied yet";

        now += 300;  // the lock ran out long ago
        other.Release();
        // Drops the record delivered at registration and the one from the claim. Anything heard
        // from here on comes from the write below.
        heard.clear();
        // An unrelated record on purpose: any successful write applies what is kept, whoever it
        // belongs to.
        EXPECT_EQ(s->WriteProfile("bot_1", 4, "n_bot_1").status, CloudStatus::Ok);
        EXPECT_EQ(s->pendingFinishes(), 0u);
        EXPECT_EQ(s->Read("bot_7").record->rank, c.playerRank);
        EXPECT_EQ(s->Read("bot_3").record->rank, c.enemyRank);
        EXPECT_EQ(s->Read("bot_7").record->fightingTime, 0);
        ASSERT_FALSE(heard.empty()) << "the listener hears the kept finish";
        EXPECT_EQ(heard.back(), c.playerRank);

        EXPECT_EQ(s->FinishFight(claim.fightId, "bot_7", "bot_3", c.win, 60).status,
                  CloudStatus::Refused)
            << "a fight counts once";
        EXPECT_EQ(s->Read("bot_7").record->rank, c.playerRank);
        // The entry must leave the side file too and not just the store's memory, or the next
        // opening would find it again.
        EXPECT_EQ(KeptOnDisk(), 0);
    }
}

TEST_F(StoreFile, AKeptFinishOutlivesTheGameAndTheNextOpeningCountsItOnce) {
    int64_t fight = 0;
    {
        auto s = OpenImpatient(7);
        auto claim = s->ClaimFight("bot_7", "bot_3", 60);
        ASSERT_EQ(claim.status, CloudStatus::Ok);
        fight = claim.fightId;
        HeldLock other(path);
        EXPECT_TRUE(s->FinishFight(fight, "bot_7", "bot_3", true, 60).delayed);
        // The game is closed while the other program still holds the file.
    }
    // The store object is gone, so its memory cannot be the source: the finish itself lies in the
    // side file.
    EXPECT_EQ(KeptOnDisk(), 1);
    now += 3600;
    {
        auto s = Open();
        // No call has been made yet. Opening alone has applied what was kept.
        EXPECT_EQ(s->pendingFinishes(), 0u);
        EXPECT_EQ(s->Read("bot_7").record->rank, 3);
        EXPECT_EQ(s->Read("bot_3").record->rank, 7);
    }
    EXPECT_EQ(KeptOnDisk(), 0);
    // A third opening finds nothing left to apply: the ranks stay exchanged, once.
    auto again = Open();
    EXPECT_EQ(again->pendingFinishes(), 0u);
    EXPECT_EQ(Ranks(*again), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(again->Read("bot_7").record->rank, 3);
    // The fight stays known as finished across openings, so an old id cannot be used for a second
    // exchange.
    EXPECT_EQ(again->FinishFight(fight, "bot_7", "bot_3", true, 60).status, CloudStatus::Refused);
}

TEST_F(StoreFile, AKeptFinishGoesBeforeTheNextClaimOfTheSamePlayer) {
    auto s = OpenImpatient(7);
    auto first = s->ClaimFight("bot_7", "bot_3", 60);
    ASSERT_EQ(first.status, CloudStatus::Ok);
    {
        HeldLock other(path);
        EXPECT_TRUE(s->FinishFight(first.fightId, "bot_7", "bot_3", true, 60).delayed);
        // Failed, not Refused: the store could not be reached, which says nothing about whether
        // either side is busy.
        EXPECT_EQ(s->ClaimFight("bot_7", "bot_1", 60).status, CloudStatus::Failed)
            << "no claim while the store is held";
    }
    // Past the first fight's 60 seconds, so its claim can no longer stand in the way.
    now += 120;
    auto second = s->ClaimFight("bot_7", "bot_1", 60);
    ASSERT_EQ(second.status, CloudStatus::Ok);
    // The claim returns rank 3 and not 7, so the kept exchange ran before the new records were
    // read. In the other order the second win would swap 7 with 1 and the kept one would then work
    // on ranks that had moved.
    EXPECT_EQ(second.player->rank, 3) << "the kept win counted before the new fight";
    EXPECT_EQ(s->FinishFight(second.fightId, "bot_7", "bot_1", true, 60).status, CloudStatus::Ok);
    // Two exchanges in a row: 7 with 3, then 3 with 1. The player ends first, "bot_1" third and
    // "bot_3" seventh.
    EXPECT_EQ(s->Read("bot_7").record->rank, 1);
    EXPECT_EQ(s->Read("bot_1").record->rank, 3);
    EXPECT_EQ(s->Read("bot_3").record->rank, 7);
}

// Eight players on eight connections to one file, 200 fights each, against each other and the
// bots: no rank is lost or shared, and every fight is finished at most once.
TEST_F(StoreFile, EightThreadsOfTwoHundredFightsKeepTheRanksAPermutation) {
    constexpr int kBots = 24, kThreads = 8, kFights = 200, kLock = 100;
    // Seeds the file and closes it before the threads start, so none of them has to create it.
    Open(kBots);
    // One clock for all eight stores. Stamps written by one thread are compared with the time read
    // by another, so separate counters would make live locks look old or set in the future.
    std::atomic<int64_t> tick{1'000'000};
    std::atomic<int> claimed{0}, finished{0}, exchanged{0}, doubled{0};
    std::mutex fightsMutex;
    std::set<int64_t> finishedIds;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is copied because the loop changes it while the threads start. Everything else is
        // captured by reference and outlives them, since they are joined below.
        threads.emplace_back([&, t] {
            // Each call of the clock is one second later: locks run out as play goes on.
            EmbeddedArenaStore s(path, {}, [&] { return ++tick; });
            std::string me = "player_" + std::to_string(t);
            // A thread that cannot enter stops quietly here. The rank list at the end would then
            // be short by one and the test would fail.
            if (s.Enter(StoreRec(me)).status != CloudStatus::Ok) return;
            // A fixed seed per thread repeats the same picks in each run; how the threads
            // interleave still varies.
            std::mt19937 rng(1234 + t);
            for (int i = 0; i < kFights; ++i) {
                // Mostly my own fights; some between two others, as other players would.
                std::string a = rng() % 4 ? me : "bot_" + std::to_string(1 + rng() % kBots);
                std::string b = rng() % 3 ? "bot_" + std::to_string(1 + rng() % kBots)
                                          : "player_" + std::to_string(rng() % kThreads);
                auto claim = s.ClaimFight(a, b, kLock);
                // Many claims meet a locked fighter, as they should with this few players. They
                // are skipped and do not count as errors.
                if (claim.status != CloudStatus::Ok) continue;
                ++claimed;
                bool win = rng() % 2;
                auto done = s.FinishFight(claim.fightId, a, b, win, kLock);
                if (done.status == CloudStatus::Ok) {
                    ++finished;
                    exchanged += done.exchanged;
                    std::lock_guard lock(fightsMutex);
                    // insert reports false for an id already in the set, which would mean that the
                    // same fight was finished twice, perhaps by different threads.
                    EXPECT_TRUE(finishedIds.insert(claim.fightId).second);
                }
                // Sends each finish a second time, whether or not the first was accepted. If that
                // repeat is ever accepted, `doubled` goes up.
                if (s.FinishFight(claim.fightId, a, b, win, kLock).status == CloudStatus::Ok)
                    ++doubled;
            }
        });
    }
    for (auto& th : threads) th.join();

    auto s = Open();
    // 24 bots and 8 players make 32 records, so the expected list is 1 to 32.
    std::vector<int64_t> expect(kBots + kThreads);
    for (size_t i = 0; i < expect.size(); ++i) expect[i] = static_cast<int64_t>(i) + 1;
    EXPECT_EQ(Ranks(*s), expect);
    EXPECT_EQ(doubled.load(), 0);
    EXPECT_EQ(static_cast<size_t>(finished.load()), finishedIds.size());
    // Keeps the test from passing for lack of play: more than 160 of the 1600 attempts must have
    // been granted.
    EXPECT_GT(claimed.load(), kThreads * kFights / 10) << "the race did not happen";
    EXPECT_GT(exchanged.load(), 0);
    // Some granted fights may end without an accepted finish, because other threads keep moving
    // the clock and a lock can run out first.
    EXPECT_LE(finished.load(), claimed.load());
}

}  // namespace
