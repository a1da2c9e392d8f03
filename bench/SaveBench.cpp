// Saving a late-game record: what the main thread pays per save, in frames that each save once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "DataDir.h"
#include "game/GameFlags.h"
#include "game/PlayerData.h"
#include "game/Promotions.h"
#include "game/RecordKeeper.h"
#include "game/SaveManager.h"
#include "game/ScreenLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "ui/GameUIManager.h"

using namespace vosk;

namespace {

// A record after many days of play: a full roster with its level bonuses, the town's
// buildings and mechanics, the quest books. About 21 KB of JSON.
std::shared_ptr<PlayerData> LateGameRecord() {
    auto p = std::make_shared<PlayerData>();
    p->coin = 987654;
    p->playTime = 360000;
    for (int i = 0; i < 25; ++i) {
        Character::CurrentData c;
        c.id = 101 + i;
        c.level = 8;
        c.currentHp = 480 + i;
        c.itemATK = c.itemHP = c.itemCRI = 7;
        c.deploy = std::to_string(i % 5) + "_" + std::to_string(i / 5);
        for (int l = 1; l < c.level; ++l)
            c.levelItems.push_back({{Character::ItemType::ATK, 3},
                                    {Character::ItemType::HP, 3},
                                    {Character::ItemType::CRI, 3}});
        p->characterDatas[c.id] = c;
    }
    for (int i = 0; i < 24; ++i) {
        Building::CurrentData& b = p->buildingDatas[i + 1];
        b.id = i + 1;
        b.level = 5;
        b.workCharacters = {101 + i, 102 + i};
        b.workerCount = 2;
        b.startTime = 1700000000 + i;
        b.finishTime = 1700003600 + i;
        b.amount = 120;
        b.remainProduct = 0.5f;
    }
    for (int i = 0; i < 60; ++i) {
        Obstacle::CurrentData o;
        o.id = 1000 + i;
        o.modelId = 1 + i % 8;
        o.currentHp = o.maxHp = 350;
        o.deploy = std::to_string(i % 6) + "_" + std::to_string(i / 6);
        p->obstacleDatas.push_back(o);
    }
    for (int i = 0; i < 40; ++i) {
        p->questDatas[i + 1] = {i + 1, 3, i % 2 == 0, i % 3 == 0, true, false};
        if (i < 10) p->dailyQuestDatas[i + 1] = {i + 1, 1, false, false, false, false};
    }
    for (int i = 0; i < 30; ++i) p->clearExplores.push_back(i + 1);
    p->currentWaves = 120;
    p->clearWaves = 119;
    return p;
}

}  // namespace

// One save request and one frame per iteration, on the wall clock (a wait for the disk counts):
// the main thread's cost of a save.
static void BM_SaveLateGame(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine_bench::DataDir data{"vosk-bench"};
    {
        engine::Runtime rt;
        GameFlags flags;
        Promotions promotions;
        ScreenLog log{{}, flags};  // no display
        struct Host : engine::Component {};
        auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
        RecordKeeper keeper{flags, log, promotions, host};
        auto record = LateGameRecord();
        keeper.Adopt(record);
        SaveManager::Instance();
        rt.Step(1 / 60.f);
        for (auto _ : state) {
            ++record->coin;
            keeper.SaveGame();
            rt.Step(1 / 60.f);
        }
        state.counters["record_bytes"] = static_cast<double>(PlayerDataToJson(*record).size());
        keeper.FlushSaves(false);
    }
}
BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMillisecond)->UseRealTime();
