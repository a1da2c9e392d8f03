// One frame of the arena battle in the real arena scene: the title, the town, then a fight
// started as the lobby starts one (GameManager::StartArenaFight) between two full sides of
// five: the player's default deployment against a bot of five other kinds, every unit too tough
// to die and no time limit, so the fight goes on unchanged. One iteration is one whole frame of
// the runtime (update, physics, routines, tweens, the draw list); the backend takes the list and
// draws nothing.
// Counters: units alive, damage dealt per frame (the sides do fight), projectiles in flight at
// the end, allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "foundation/RandomPick.h"
#include "game/GameManager.h"
#include "modes/ArenaManager.h"
#include "modes/PlayerArenaData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "ui/GameUIManager.h"
#include "ui/Indicator.h"
#include "ui/PopupManager.h"
#include "units/Character.h"
#include "units/HPObject.h"
#include "units/Projectile.h"
#include "units/UnitScene.h"

namespace {

using namespace vosk;

using engine_bench::kDt;
using engine_bench::kTough;
using engine_bench::StepUntil;

void Toughen(PlayerArenaData& side) {
    for (auto& [key, cell] : side.characterDatas) cell.statData.hp = kTough;
}

}  // namespace

static void BM_ArenaBattle(benchmark::State& state) {
    engine_bench::GameFixture game(state, "vosk-arena-battle-bench");
    if (!game.ok()) return;
    engine::Runtime& rt = game.rt();
    GameManager* gm = game.gm();
    PlayerArenaData player(*gm->GetPlayerData());
    player.id = "player";
    ArenaModelData def;
    def.rank = 1;
    def.level = 5;
    def.name = "bench bot";
    const int kinds[] = {106, 107, 108, 109, 110};
    std::string* positions[] = {&def.characterPosition1, &def.characterPosition2,
                                &def.characterPosition3, &def.characterPosition4,
                                &def.characterPosition5};
    int* ids[] = {&def.characterId1, &def.characterId2, &def.characterId3, &def.characterId4,
                  &def.characterId5};
    int* levels[] = {&def.characterLevel1, &def.characterLevel2, &def.characterLevel3,
                     &def.characterLevel4, &def.characterLevel5};
    for (int i = 0; i < 5; ++i) {
        *positions[i] = std::to_string(i) + "_0";
        *ids[i] = kinds[i];
        *levels[i] = 3;
    }
    PlayerArenaData enemy(def);
    Toughen(player);
    Toughen(enemy);
    gm->StartArenaFight(player, enemy);
    StepUntil(rt, 20, [&] {
        return gm->CurrentScene() == GameManager::Scene::ARENA && ArenaManager::HasInstance();
    });
    ArenaManager* arena = ArenaManager::HasInstance() ? ArenaManager::Instance() : nullptr;
    if (!arena) return game.Fail("the arena scene did not come");
    arena->battleTimeLimit = 1e9f;
    StepUntil(rt, 10, [&] { return arena->startBattle; });
    if (!arena->startBattle || arena->playerCharacterTotalCount != 5 ||
        arena->enemyCharacterTotalCount != 5)
        return game.Fail("the fight did not start with five a side");
    std::vector<Character*> units;
    for (ArenaDeployManager* side :
         {arena->playerDeployManager.get(), arena->enemyDeployManager.get()})
        for (const engine::Ref<Character>& u : side->GetCharacters())
            if (u) units.push_back(u.get());
    // Hits of a long fight: many more effects played at once than a fight ever has out, so
    // the effect pool and the routines' frames they use are there before the frames counted.
    const std::vector<std::string> hitEffects = engine_bench::HitEffectNames(units);
    if (UnitScene* scene = UnitScene::For(SceneId::ARENA))
        for (const std::string& name : hitEffects)
            for (int i = 0; i < 200; ++i) scene->PlayEffect(name, {0, 0, 0});
    rt.Run(3, kDt);
    if (GameUIManager* hud = gm->gameUIManager.get()) {
        std::vector<Indicator*> taken;
        for (int i = 0; i < 40; ++i)
            if (Indicator* marker = hud->GetIndicator("cri")) taken.push_back(marker);
        for (Indicator* marker : taken) marker->Close();
    }
    // The sides meet and the fighting settles; the pools, the routines' frames and the lists
    // fill to the most a long fight has out at once.
    rt.Run(90, kDt);

    auto health = [&] {
        int64_t sum = 0;
        for (Character* u : units)
            if (HPObject* hp = u->GetHPObj()) sum += hp->currentHP;
        return sum;
    };
    const int64_t healthBefore = health();
    game.Measure(0.5);
    int alive = 0;
    for (Character* u : units) alive += u->alive ? 1 : 0;
    int flying = 0;
    for (Projectile* p : engine::FindObjectsOfType<Projectile>())
        flying += p->gameObject()->activeInHierarchy() && !p->complete ? 1 : 0;
    state.counters["units"] = alive;
    state.counters["damage/frame"] = static_cast<double>(healthBefore - health()) /
                                     static_cast<double>(std::max<int64_t>(game.frames(), 1));
    state.counters["projectiles"] = flying;
    state.counters["decided"] = arena->decided;
}
BENCHMARK(BM_ArenaBattle)->Unit(benchmark::kMillisecond)->MinTime(2.0);
