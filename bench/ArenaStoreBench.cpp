// The embedded arena store at 10,000 participants: a first entry, the top 20, and one fight
// claimed and finished, each one transaction on a file in a data folder of its own.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "DataDir.h"
#include "services/EmbeddedArenaStore.h"

using namespace vosk;

namespace {

constexpr int kRecords = 10000;

PlayerArenaData Participant(const std::string& id, int64_t rank) {
    PlayerArenaData r;
    r.id = id;
    r.rank = rank;
    r.level = 5;
    r.nickName = id;
    for (int row = 0; row < 5; ++row) {
        Character::ArenaData c(std::to_string(row) + "_0");
        c.id = 101 + row;
        c.level = 3;
        c.statData = {30, 250, 6};
        r.characterDatas[c.key] = c;
    }
    return r;
}

std::vector<PlayerArenaData> Crowd() {
    std::vector<PlayerArenaData> all;
    all.reserve(kRecords);
    for (int i = 1; i <= kRecords; ++i) all.push_back(Participant("bot_" + std::to_string(i), i));
    return all;
}

void BM_ArenaStore(benchmark::State& state) {
    engine_bench::DataDir data("vosk-bench-arena");
    std::atomic<int64_t> now{5'000'000};
    EmbeddedArenaStore store((data.dir / "arena.db").string(), Crowd(), [&] { return now.load(); });
    const int op = static_cast<int>(state.range(0));
    int64_t n = 0;
    for (auto _ : state) {
        switch (op) {
            case 0: {  // a first entry: next rank and the record, one transaction
                auto r = store.Enter(Participant("player_" + std::to_string(n++), 0));
                benchmark::DoNotOptimize(r.record);
                break;
            }
            case 1: {
                auto top = store.FirstByRank(20);
                benchmark::DoNotOptimize(top.records.data());
                break;
            }
            default: {  // one fight claimed and finished, far down the ranking
                int64_t player = 2 + (n % (kRecords - 1));
                std::string p = "bot_" + std::to_string(player),
                            e = "bot_" + std::to_string(player - 1);
                now += 120;  // the last fight's locks have run out
                auto claim = store.ClaimFight(p, e, 60);
                auto done = store.FinishFight(claim.fightId, p, e, true, 60);
                benchmark::DoNotOptimize(done.exchanged);
                ++n;
            }
        }
    }
}
BENCHMARK(BM_ArenaStore)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"op"})->Unit(benchmark::kMicrosecond);

}  // namespace
