// One frame of a crowded wave battle in the real town scene: the title, then the town (the day's
// check-in closed) with its heads-up display, battle manager, spawner and barricade, a battle
// running. 50 survivors stand on the deploy grid and 50 zombies from the spawner fight them (both
// sides too tough to die, so the field stays the same), and 50 pistol bullets are kept in flight:
// every frame, a bullet that struck or ran out of life goes back to the battle's pool and is fired
// again from there. One iteration is one whole frame of the runtime (update, physics, routines,
// tweens, the presentation's draw list); the backend takes the list and draws nothing, so the SDL
// draw is left out. BM_BattleFrame300 is the same with 150 a side packed into one cell. Counters:
// units alive; colliders and triggers switched on (all of them, then those of the 100 units, of the
// bullets, and of the town scene itself); bullets in flight (the fewest seen at the start of a
// frame, after the refill) and bullets fired per frame; allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "battle/BattleManager.h"
#include "battle/Effect.h"
#include "battle/SpawnId.h"
#include "battle/ZombieManager.h"
#include "foundation/ObjectPooler.h"
#include "foundation/RandomPick.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "town/TownZombieManager.h"
#include "ui/GameUIManager.h"
#include "ui/Indicator.h"
#include "units/Character.h"
#include "units/HPObject.h"
#include "units/Projectile.h"

namespace {

using namespace vosk;
using engine_bench::StepUntil;

using engine_bench::kDt;
using engine_bench::kTough;

/// Bullets the survivors keep in flight: a slot whose bullet struck or expired (back in the
/// battle's pool) takes the next one from the pool and fires it from its survivor at its zombie.
struct Volley {
    const std::string name = "pistol_bullet";
    std::vector<engine::Ref<Projectile>> slots;
    std::vector<Character*> shooters, targets;
    BattleManager* battle = nullptr;
    engine::Transform* field = nullptr;

    size_t fired = 0;

    /// Refills the slots; the bullets in flight after the refill.
    int Keep() {
        // Every finished bullet leaves its slot before any is taken from the pool again, or
        // the pool could hand one still held by a later slot.
        for (engine::Ref<Projectile>& slot : slots)
            if (slot && slot->complete) slot = nullptr;
        int flying = 0;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i]) {
                Projectile* p = battle->projectilePooler.Get(name, field);
                if (!p) continue;
                slots[i] = p;
                Character* from = shooters[i % shooters.size()];
                Character* to = targets[i % targets.size()];
                p->transform().SetPosition(from->transform().position());
                p->Shoot(to->GetHPObj(), 1, false);
                ++fired;
            }
            flying += slots[i] && !slots[i]->complete ? 1 : 0;
        }
        return flying;
    }
};

struct ColliderCount {
    int all = 0, allTriggers = 0;
    int units = 0, unitTriggers = 0;
    int shots = 0, shotTriggers = 0;
};

/// The switched-on colliders: on the units (the unit's object or its children), on the bullets,
/// and the rest (the town scene's).
ColliderCount CountColliders(const std::vector<Character*>& units) {
    ColliderCount n;
    for (engine::Collider2D* c : engine::FindObjectsOfType<engine::Collider2D>()) {
        if (!c->isActiveAndEnabled()) continue;
        const int trigger = c->isTrigger ? 1 : 0;
        ++n.all, n.allTriggers += trigger;
        if (c->GetComponentInParent<Projectile>()) {
            ++n.shots, n.shotTriggers += trigger;
            continue;
        }
        Character* owner = c->GetComponentInParent<Character>();
        if (owner && std::find(units.begin(), units.end(), owner) != units.end())
            ++n.units, n.unitTriggers += trigger;
    }
    return n;
}

Character::Data Tough(Character::Data d) {
    d.statData.hp = kTough;
    if (d.currentData) d.currentData->currentHp = kTough;
    return d;
}

}  // namespace

/// `perSide` survivors and as many zombies; `packed`: the survivors stand in one cell of the
/// deploy grid in place of spreading over it, so the zombies crowd onto them too.
static void BattleFrame(benchmark::State& state, int perSide, bool packed, double goalMs) {
    engine_bench::GameFixture game(state, "vosk-battle-frame-bench");
    if (!game.ok()) return;
    engine::Runtime& rt = game.rt();
    GameManager* gm = game.gm();
    StepUntil(rt, 5, [] { return BattleManager::HasInstance(); });
    BattleManager* bm = BattleManager::HasInstance() ? BattleManager::Instance() : nullptr;
    ZombieManager* zm = bm ? bm->zombieManager.get() : nullptr;
    if (!bm || !zm || !bm->battleTransform) return game.Fail("the town has no battle");
    // The town's wandering zombies and idle ones in their pool, so no arrival makes a unit
    // during the frames.
    game.FillTownZombies(40);
    // A running battle without its schedule: the field is made here.
    bm->GameStart();
    zm->GameOver();
    zm->Init();
    if (Character* b = bm->townBarricade.get())
        if (HPObject* hp = b->GetHPObj()) hp->SetHP(kTough, 1);

    ObjectPooler<Character> survivors{"Prefabs/Battle/Character/"};
    engine::Transform* field = &bm->battleTransform->transform();
    std::vector<Character::Data> roster = CharacterManager::Instance()->GetCurrentCharacters();
    std::vector<Character*> units;
    engine_bench::Rng spread;
    for (int i = 0; i < perSide && !roster.empty(); ++i) {
        Character::Data d = Tough(roster[static_cast<size_t>(i) % roster.size()]);
        // The deploy grid's cells (8 columns of 7 from cell 0_0 beside the barricade), or
        // all in cell 0_0.
        const float x =
            packed ? 13.2f - 0.96f * spread.Next() : 13.2f - 0.96f * static_cast<float>(i / 7);
        const float y =
            packed ? 2.3f - 0.77f * spread.Next() : 2.3f - 0.77f * static_cast<float>(i % 7);
        Character* u = survivors.Get(d.modelData.path, field);
        if (!u) continue;
        u->transform().SetLocalPosition({x, y, 0});
        u->SetPatrolArea(engine::Rect(x, y, 0, 0));
        u->SetCharacterData(d);
        u->SetID(SpawnId::Make(SpawnId::kSurvivor, i + 1));
        u->SetLayer(true);
        u->gameObject()->SetActive(true);
        u->Init();
        u->BattleMode(true);
        units.push_back(u);
    }
    std::optional<Character::Data> zombie = gm->GetZombieData("zombie_normal", 1);
    for (int i = 0; zombie && i < perSide; ++i)
        if (Character* z = zm->SpawnZombie(Tough(*zombie))) units.push_back(z);

    // The survivors fire at the zombies: the first 50 units at the last 50.
    Volley volley;
    volley.battle = bm;
    volley.field = field;
    volley.slots.resize(50);
    for (size_t i = 0; i < units.size(); ++i)
        (i < units.size() / 2 ? volley.shooters : volley.targets).push_back(units[i]);
    if (volley.shooters.empty() || volley.targets.empty())
        return game.Fail("no units on the field");
    // A hit's effect lives about a second, so some 200 are out at once, and the pool would
    // grow whenever a crowd of hits beats the highest count so far: it is filled beyond
    // that here, as a long battle leaves it.
    const std::vector<std::string> hitEffects = engine_bench::HitEffectNames(units);
    for (const std::string& name : hitEffects) {
        std::vector<Effect*> taken;
        for (int i = 0; i < 400; ++i)
            if (Effect* e = bm->effectPooler.Get(name, field)) taken.push_back(e);
        for (Effect* e : taken) bm->effectPooler.Put(e);
    }
    // Critical hits show a marker for a moment: the display's pool gets more than are ever
    // out at once.
    if (GameUIManager* hud = gm->gameUIManager.get()) {
        std::vector<Indicator*> taken;
        for (int i = 0; i < 60; ++i)
            if (Indicator* marker = hud->GetIndicator("cri")) taken.push_back(marker);
        for (Indicator* marker : taken) marker->Close();
    }
    // The zombies walk in and the fighting settles; the pools and lists fill.
    for (int i = 0; i < static_cast<int>(20 / kDt); ++i) {
        volley.Keep();
        rt.Step(kDt);
    }
    volley.Keep();
    const ColliderCount colliders = CountColliders(units);

    const size_t firedBefore = volley.fired;
    int fewestFlying = static_cast<int>(volley.slots.size());
    game.Measure(goalMs, [&] { fewestFlying = std::min(fewestFlying, volley.Keep()); });
    const double frames = static_cast<double>(std::max<int64_t>(game.frames(), 1));
    int alive = 0;
    for (Character* u : units) alive += u->alive ? 1 : 0;
    state.counters["units"] = alive;
    state.counters["colliders"] = colliders.all;
    state.counters["triggers"] = colliders.allTriggers;
    state.counters["unit_colliders"] = colliders.units;
    state.counters["unit_triggers"] = colliders.unitTriggers;
    state.counters["shot_triggers"] = colliders.shotTriggers;
    state.counters["town_colliders"] = colliders.all - colliders.units - colliders.shots;
    state.counters["town_triggers"] =
        colliders.allTriggers - colliders.unitTriggers - colliders.shotTriggers;
    state.counters["projectiles"] = fewestFlying;
    state.counters["fired/frame"] = static_cast<double>(volley.fired - firedBefore) / frames;
    state.counters["drawn"] = game.backend().frames > 0;
    if (engine::Physics2D* physics = engine::Physics2D::Current())
        state.counters["pairs"] = static_cast<double>(physics->pairCount());
}
static void BM_BattleFrame(benchmark::State& state) {
    BattleFrame(state, 50, false, 0.5);
}
// A fixed count of frames: with a time goal the library stops at its first one-frame trial
// when that frame is over, and one frame says little.
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

// Three times the crowd, packed into one cell: the touching pairs, not the units, make the cost.
static void BM_BattleFrame300(benchmark::State& state) {
    BattleFrame(state, 150, true, 2.0);
}
BENCHMARK(BM_BattleFrame300)->Unit(benchmark::kMillisecond)->Iterations(600);
