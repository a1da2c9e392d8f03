// One frame of an explore run in the real explore scene: the title, the town, then point 1 with
// a crew of four out of the truck and 60 zombies around it, each with its line-of-sight fan, and
// the heads-up display over it. Crew and zombies are too tough to die, so the field stays the
// same. One iteration is one whole frame of the runtime (update, physics, routines, tweens, the
// presentation's draw list); the backend takes the list and draws nothing.
// Counters: crew and zombies alive, colliders switched on, allocations per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "GameFixture.h"
#include "foundation/RandomPick.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "modes/ExploreManager.h"
#include "modes/ExploreZombieManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"
#include "units/Character.h"
#include "units/HPObject.h"

namespace {

using namespace vosk;

using engine_bench::kDt;
using engine_bench::kTough;
using engine_bench::StepUntil;
constexpr int kZombies = 60;

void MakeTough(Character* unit) {
    if (HPObject* hp = unit ? unit->GetHPObj() : nullptr) hp->SetHP(kTough, 1);
}

}  // namespace

static void BM_ExploreFrame(benchmark::State& state) {
    engine_bench::GameFixture game(state, "vosk-explore-frame-bench");
    if (!game.ok()) return;
    engine::Runtime& rt = game.rt();
    GameManager* gm = game.gm();

    // Point 1 with the first four survivors of the roster, leader first.
    PlayerData* player = gm->GetPlayerData();
    std::vector<Character::Data> roster = CharacterManager::Instance()->GetCurrentCharacters();
    if (!player || roster.size() < 4) return game.Fail("no crew of four in a new game");
    player->currentExplore = 1;
    player->exploreCharacters.clear();
    for (size_t i = 0; i < 4; ++i) player->exploreCharacters.push_back(roster[i].id);
    gm->GoScene(GameManager::Scene::EXPLORE);
    StepUntil(rt, 20, [&] {
        return gm->CurrentScene() == GameManager::Scene::EXPLORE && ExploreManager::HasInstance() &&
               ExploreManager::Instance()->startGame;
    });
    ExploreManager* run = ExploreManager::HasInstance() ? ExploreManager::Instance() : nullptr;
    ExploreZombieManager* zombies =
        ExploreZombieManager::HasInstance() ? ExploreZombieManager::Instance() : nullptr;
    if (!run || !run->startGame || !zombies || !run->leader)
        return game.Fail("the explore run did not start");
    // Long star windows (the developer run's): no star drops and no warning zombies come
    // while the frames are measured, so every frame is the same run.
    run->timer.Start(run->exploreData.exploreTime, true);
    std::vector<Character*> crew = run->GetCharacters();
    for (Character* c : crew) MakeTough(c);
    // The map's own groups come when the leader walks in; the 60 are placed around the
    // crew's path here.
    std::optional<Character::Data> kind = gm->GetZombieData("zombie_normal", 1);
    std::vector<Character*> field;
    engine_bench::Rng spread;
    const engine::Vector3 at = run->leader->transform().position();
    for (int i = 0; kind && i < kZombies; ++i) {
        Character::Data d = *kind;
        d.statData.hp = kTough;
        engine::Vector3 p{at.x + spread.Range(1, 12), at.y + spread.Range(-3, 2.5f), 0};
        if (Character* z = zombies->SpawnZombie(d, p)) field.push_back(z);
    }
    // The zombies close in and the fighting settles; the pools and lists fill, the routine
    // frames of attacks too, whose most at once takes a while to come round.
    rt.Run(60, kDt);
    int colliders = 0;
    for (engine::Collider2D* c : engine::FindObjectsOfType<engine::Collider2D>())
        colliders += c->isActiveAndEnabled() ? 1 : 0;

    game.Measure(1.0);
    int crewAlive = 0, zombiesAlive = 0;
    for (Character* c : crew) crewAlive += c->alive ? 1 : 0;
    for (Character* z : field) zombiesAlive += z->alive ? 1 : 0;
    state.counters["crew"] = crewAlive;
    state.counters["zombies"] = zombiesAlive;
    state.counters["colliders"] = colliders;
    state.counters["drawn"] = game.backend().frames > 0;
}
BENCHMARK(BM_ExploreFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
