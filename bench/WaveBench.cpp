// A wave of 200 zombies from the battle's spawner, over its whole duration: 200 zombie_normal
// of the game's templates spread evenly over 20 s of game time (the strength is set to make it
// so), each taken from the spawner's pool, placed, keyed, given its listeners and entered, the
// field growing to 200 walking units. One iteration is the whole wave at 60 frames a second;
// the figure is the time per frame (the runtime's whole step). Between iterations the field goes
// back to the pool untimed; a first wave before the timed ones fills the pool, so they reuse it.
// Allocations are counted over the frames, from after the wave's start.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Alloc.h"
#include "DataDir.h"
#include "battle/BattleManager.h"
#include "battle/ZombieManager.h"
#include "foundation/RandomPick.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

static void BM_WaveSpawn(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine_bench::DataDir data{"vosk-wave-bench"};
    engine::Runtime rt;
    rt.activeScene().buildIndex = 1;  // the town, where the battle is fought
    vosk::RandomPick::SetRandomSeed(7);
    vosk::GameManager* gm = vosk::GameManager::Instance();
    rt.Step(1 / 60.f);  // loads the game's tables
    if (!gm->gameData) {
        state.SkipWithError("no design data");
        return;
    }
    auto design = std::make_shared<vosk::GameData>(*gm->gameData);
    vosk::ZombieWaveData row;
    row.level = 1;
    row.startDay = 1;
    row.finishDay = 10;
    row.zombie_normal = 200;
    int hp = 0;
    for (const auto& m : design->zombieDatas)
        if (m.path == "zombie_normal") hp = m.hp;
    row.startHPS = row.finishHPS = 200 * hp / 20;  // 20 s
    design->zombieWaveData = {row};
    gm->records().AdoptDesignData(design);
    gm->records().Adopt(std::make_shared<vosk::PlayerData>());

    auto* bm = engine::GameObject::Create("BattleManager")->AddComponent<vosk::BattleManager>();
    engine::GameObject* field = engine::GameObject::Create("Battlefield");
    bm->battleTransform = field;
    auto* zm = engine::GameObject::Create("ZombieManager", &field->transform())
                   ->AddComponent<vosk::ZombieManager>();
    bm->zombieManager = zm;
    zm->spawnRect = {14, 0, 4, 8};

    constexpr int kFrames = 20 * 60 + 2;
    // A first wave, untimed, fills the pool as an earlier battle leaves it.
    zm->GameStart();
    for (int i = 0; i < kFrames; ++i) rt.Step(1 / 60.f);
    zm->Init();
    int64_t frames = 0;
    size_t allocs = 0, before = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        const double cpuBefore = engine_bench::ThreadCpuMs();
        zm->GameStart();
        // The wave's start (its schedule, once a battle) is timed but not counted: the goal is
        // no allocation in the frames the zombies arrive in.
        before = engine_bench::AllocCount();
        for (int i = 0; i < kFrames; ++i) rt.Step(1 / 60.f);
        frames += kFrames;
        cpuMs += engine_bench::ThreadCpuMs() - cpuBefore;
        allocs += engine_bench::AllocCount() - before;
        state.PauseTiming();
        if (zm->currentZombies.size() != 200) state.SkipWithError("the wave did not spawn 200");
        zm->Init();
        state.ResumeTiming();
    }
    state.counters["frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] =
        static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
    const double n = static_cast<double>(frames ? frames : 1);
    engine_bench::CheckGoal(state, cpuMs / n, static_cast<double>(allocs) / n, 0.5, 0);
}
BENCHMARK(BM_WaveSpawn)->Unit(benchmark::kMillisecond)->Iterations(3);
