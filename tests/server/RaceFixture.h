// The rank race and the refused exchanges, written against the tests' ArenaBackend seam so that
// the shared service and the embedded store run the same checks.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ServerFixture.h"

namespace arena_test {

struct FinishedFight {
    int64_t fightId;
    std::string player, opponent;
    bool applied;
};

struct RaceOutcome {
    std::map<std::string, int64_t> startRanks;
    std::vector<FinishedFight> fights;
    std::vector<std::string> failures;
};

/// `players` players each finish `fightsEach` fights against random others. `during` runs on
/// its own thread with the count of fights finished so far, e.g. to kill the service.
inline RaceOutcome RunRace(ArenaBackend& backend, const std::string& tag, int players,
                           int fightsEach, std::function<void(std::atomic<int>&)> during = {}) {
    RaceOutcome out;
    std::vector<std::string> ids;
    for (int i = 0; i < players; ++i) ids.push_back("race" + tag + "-" + std::to_string(i));
    std::vector<std::unique_ptr<ArenaExchange>> ex(players);
    {
        // Everyone enters at once: each must get a rank of its own. On a loaded machine one
        // game can wait out the store's whole busy wait while the others take its lock in turn:
        // such an entry (not reached) is made again once the crowd is in, alone, opening the
        // store anew as a restarted game would. Alone it must get in; any other answer fails.
        std::vector<std::thread> entering;
        std::vector<int> status(players, 0);
        for (int p = 0; p < players; ++p)
            entering.emplace_back([&, p] {
                ex[p] = backend.Join(ids[p]);
                status[p] = ex[p]->Enter(Starter(ids[p]));
            });
        for (auto& t : entering) t.join();
        for (int p = 0; p < players; ++p) {
            if (status[p] == 0) {
                ex[p] = backend.Join(ids[p]);
                status[p] = ex[p]->Enter(Starter(ids[p]));
            }
            if (status[p] != 200)
                out.failures.push_back(ids[p] + " could not enter: " + std::to_string(status[p]));
        }
    }
    for (const auto& id : ids) {
        if (auto r = ex[0]->Read(id))
            out.startRanks[id] = r->rank;
        else
            out.failures.push_back(id + " entered but cannot be read back");
    }
    std::mutex m;
    std::atomic<int> finished{0};
    std::thread side;
    if (during) side = std::thread([&] { during(finished); });
    std::vector<std::thread> threads;
    for (int p = 0; p < players; ++p)
        threads.emplace_back([&, p] {
            std::mt19937 rng(static_cast<unsigned>(p) + 1000u);
            std::uniform_int_distribution<int> pick(0, players - 1);
            auto note = [&](std::string why) {
                std::lock_guard lock(m);
                out.failures.push_back(ids[p] + ": " + why);
            };
            // A lost reply (status 0: the service is away) is repeated until it is back.
            auto patient = [](auto call) {
                auto r = call();
                for (int i = 0; i < 600 && r.status == 0; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    r = call();
                }
                return r;
            };
            for (int done = 0, attempt = 0; done < fightsEach;) {
                const int o = pick(rng);
                if (o == p) continue;
                const std::string request = ids[p] + "-" + std::to_string(attempt++);
                auto claim = patient([&] { return ex[p]->ClaimFight(ids[o], request); });
                if (claim.status == 409) continue;  // either side is in a fight
                if (claim.status != 200)
                    return note("claim answered " + std::to_string(claim.status));
                const bool win = (rng() & 1) != 0;
                auto fin = patient([&] { return ex[p]->FinishFight(claim.fightId, win); });
                if (fin.status != 200) return note("finish answered " + std::to_string(fin.status));
                {
                    std::lock_guard lock(m);
                    out.fights.push_back({claim.fightId, ids[p], ids[o], fin.applied});
                }
                ++done;
                ++finished;
            }
        });
    for (auto& t : threads) t.join();
    if (side.joinable()) side.join();
    return out;
}

/// The race's end: ranks 1..N once each, no lock left, and the final ranks are exactly the
/// start ranks with every applied fight's swap made once, in fight order (the locks keep fights
/// of one participant apart, so fight order is the order their swaps were made).
inline void ExpectRaceConsistent(ArenaBackend& backend, const RaceOutcome& race, int fightsTotal) {
    ASSERT_TRUE(race.failures.empty()) << race.failures.front();
    ASSERT_EQ(static_cast<int>(race.fights.size()), fightsTotal);
    auto reader = backend.Join(race.startRanks.begin()->first);
    std::map<std::string, int64_t> finalRanks;
    std::map<std::string, Record> finals;
    std::vector<int64_t> ranks;
    for (const auto& [id, _] : race.startRanks) {
        auto r = reader->Read(id);
        ASSERT_TRUE(r) << id;
        finals[id] = *r;
        finalRanks[id] = r->rank;
        ranks.push_back(r->rank);
    }
    std::sort(ranks.begin(), ranks.end());
    std::vector<int64_t> expected(ranks.size());
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(ranks, expected) << "ranks are not a permutation of 1..N";

    std::vector<FinishedFight> fights = race.fights;
    std::sort(fights.begin(), fights.end(),
              [](const auto& a, const auto& b) { return a.fightId < b.fightId; });
    std::set<int64_t> seen;
    std::map<std::string, int64_t> replay = race.startRanks;
    for (const auto& f : fights) {
        EXPECT_TRUE(seen.insert(f.fightId).second) << "fight " << f.fightId << " finished twice";
        if (!f.applied) continue;
        EXPECT_LT(replay[f.opponent], replay[f.player])
            << "fight " << f.fightId << " swapped with an opponent below";
        std::swap(replay[f.player], replay[f.opponent]);
    }
    EXPECT_EQ(replay, finalRanks) << "the ranks do not follow from the applied fights";
    backend.ExpectNoLockLeft(finals);
}

// ---- Refused exchanges
// ---------------------------------------------------------------------------

/// Four players c and b in a live fight (c claimed b), d's fight with a finished (lost).
struct RefusalScene {
    std::string tag;
    std::vector<std::string> ids;  // a, b, c, d: ranked in that order
    std::vector<std::unique_ptr<ArenaExchange>> ex;
    int64_t liveFight = 0, doneFight = 0;
};

/// A refused exchange and what each store answers (the embedded one in the same terms: 409 a
/// refusal, 404 nothing found).
struct ExchangeRefusal {
    const char* what;
    std::function<int(RefusalScene&)> run;
    int service;
    int embedded;
};

/// Each refused claim or finish answers as listed and leaves all four records as they were.
inline void ExpectRefusedExchangesChangeNothing(ArenaBackend& backend, bool embedded) {
    RefusalScene s;
    s.tag = RandomTag();
    for (const char* n : {"a", "b", "c", "d"}) {
        s.ids.push_back(std::string("refuse") + n + s.tag);
        s.ex.push_back(backend.Join(s.ids.back()));
        ASSERT_EQ(s.ex.back()->Enter(Starter(n)), 200) << n;
    }
    auto live = s.ex[2]->ClaimFight(s.ids[1], "live" + s.tag);
    ASSERT_EQ(live.status, 200);
    s.liveFight = live.fightId;
    auto done = s.ex[3]->ClaimFight(s.ids[0], "done" + s.tag);
    ASSERT_EQ(done.status, 200);
    s.doneFight = done.fightId;
    ASSERT_EQ(s.ex[3]->FinishFight(s.doneFight, false).status, 200);
    auto snapshot = [&] {
        std::map<std::string, Record> all;
        for (const auto& id : s.ids) all[id] = s.ex[0]->Read(id).value_or(Record{});
        return all;
    };
    const auto before = snapshot();

    auto claim = [](int by, int whom) {
        return
            [by, whom](RefusalScene& sc) { return sc.ex[by]->ClaimFight(sc.ids[whom], {}).status; };
    };
    const std::vector<ExchangeRefusal> cases = {
        {"claiming an opponent in a fight", claim(3, 1), 409, 409},
        {"claiming while in a fight oneself", claim(2, 3), 409, 409},
        {"claiming oneself", claim(3, 3), 422, 409},
        {"claiming a record that is not there",
         [](RefusalScene& sc) { return sc.ex[3]->ClaimFight("nobody" + sc.tag, {}).status; }, 404,
         404},
        {"finishing a fight never claimed",
         [](RefusalScene& sc) { return sc.ex[3]->FinishFight(987654321012345, true).status; }, 404,
         404},
        {"finishing another's fight as a win",
         [](RefusalScene& sc) { return sc.ex[3]->FinishFight(sc.liveFight, true).status; }, 404,
         409},
        // A repeat says what the first finish did (a lost fight): no rank moves.
        {"finishing a lost fight again as a win",
         [](RefusalScene& sc) {
             auto f = sc.ex[3]->FinishFight(sc.doneFight, true);
             return f.applied ? 0 : f.status;
         },
         200, 200},
    };
    for (const ExchangeRefusal& c : cases) {
        EXPECT_EQ(c.run(s), embedded ? c.embedded : c.service) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what << " changed a record";
    }
    EXPECT_EQ(s.ex[2]->FinishFight(s.liveFight, false).status, 200) << "the live fight was lost";
}

}  // namespace arena_test
