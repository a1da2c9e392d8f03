// 50 projectiles in flight against 100 units: rifle, pistol and machine-gun bullets and shotgun
// pellets fired from the battle's projectile pool at zombies of the game's templates, each
// projectile that completes (struck or spent) fired again at once from the pool, so the 50
// stay in the air. One frame: the runtime's whole step with one physics step (contacts, hits
// with their critical roll and knock-back, flights, returns to the pool).
//
// The zombies stand (recognition and walking off: the shots are what is measured) with health
// enough never to die, and without hit and death effects: those templates come with the battle's
// effects.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "Alloc.h"
#include "battle/BattleManager.h"
#include "foundation/ObjectPooler.h"
#include "foundation/RandomPick.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "units/Character.h"
#include "units/CharacterMove.h"
#include "units/CharacterPatrol.h"
#include "units/HPObject.h"
#include "units/Projectile.h"

using namespace engine;
using vosk::Character;
using vosk::HPObject;
using vosk::Projectile;

namespace {

const std::array<std::string, 4> kShots = {"rifle_bullet", "pistol_bullet", "machinegun_bullet",
                                           "shotgun_pellet"};
constexpr const char* kZombies[] = {"zombie_normal", "zombie_fat", "zombie_run", "zombie_dog",
                                    "zombie_army"};

/// Keeps 50 shots in the air, from a line of shooters on the left at the zombies on the right.
struct Gunners : Component {
    vosk::BattleManager* battle = nullptr;
    std::vector<Projectile*> shots;
    std::vector<HPObject*> targets;
    int next = 0;
    int fired = 0;

    void Fire(size_t slot) {
        const std::string& name = kShots[slot % kShots.size()];
        Transform* field = &battle->battleTransform->transform();
        const Vector3 from{0, 0.5f + static_cast<float>(slot % 10) * 0.8f, 0};
        Projectile* p = battle->projectilePooler.Get(name, field, Vector3::one(), from);
        if (!p) return;
        shots[slot] = p;
        ++fired;
        const vosk::HPObject::Hit hit = vosk::HPObject::RollCritical(10, 10);
        if (slot % 2) {
            p->Shoot(targets[static_cast<size_t>(next++) % targets.size()], hit.damage, hit.cri);
        } else {
            p->Shoot(vosk::RandomPick::RandomRange(-8.f, 8.f), hit.damage, hit.cri);
        }
    }
    void Update() override {
        for (size_t i = 0; i < shots.size(); ++i)
            if (!shots[i] || shots[i]->complete) Fire(i);
    }
};

}  // namespace

static void BM_Projectiles50(benchmark::State& state) {
    Runtime rt;
    rt.activeScene().buildIndex = 1;  // the town, where the battle is fought
    vosk::RandomPick::SetRandomSeed(11);
    GameObject* managerGo = GameObject::Create("BattleManager");
    auto* battle = managerGo->AddComponent<vosk::BattleManager>();
    battle->battleTransform = GameObject::Create("Battlefield");

    vosk::ObjectPooler<Character> zombies{"Prefabs/Character/Zombie/"};
    std::vector<HPObject*> targets;
    for (int i = 0; i < 100; ++i) {
        Character* u = zombies.Get(
            kZombies[i % 5], &battle->battleTransform->transform(), Vector3::one(),
            {4.f + static_cast<float>(i % 10) * 0.7f, static_cast<float>(i / 10) * 0.8f, 0});
        HPObject* hp = u->GetHPObj();
        hp->hitEffect.clear();
        hp->deadEffect.clear();
        Character::ModelData model;
        model.hp = 1000000000;
        model.speed = 1;
        u->SetCharacterData(Character::Data(model, 1));
        u->SetLayer(false);
        u->SetID(std::to_string(i));
        u->Init();
        u->move->Init();  // knock-back moves units that have walked
        // They stand: no recognition, no walking (the shots are what is measured).
        u->patrol->StopPatrol();
        u->patrol->gameObject()->SetActive(false);
        u->move->Stop();
        targets.push_back(hp);
    }
    auto* gunners = managerGo->AddComponent<Gunners>();
    gunners->battle = battle;
    gunners->targets = targets;
    gunners->shots.assign(50, nullptr);

    // One physics step per frame.
    Time::State().fixedDeltaTime = 1 / 60.f;
    for (int i = 0; i < 600; ++i) rt.Step(1 / 60.f);
    int inFlight = 0;
    for (Projectile* p : gunners->shots) inFlight += p && !p->complete;
    if (inFlight < 45) state.SkipWithError("expected the shots in the air");
    int struck = 0;
    for (HPObject* hp : targets) struck += hp->currentHP < hp->defaultHP();
    if (struck < 20) state.SkipWithError("expected most zombies struck in the warm-up");

    const int before = gunners->fired;
    size_t allocs = engine_bench::AllocCount();
    for (auto _ : state) rt.Step(1 / 60.f);
    BENCH_REPORT_ALLOCS(state, allocs);
    state.counters["in_flight"] = inFlight;
    state.counters["shots/iter"] =
        benchmark::Counter(static_cast<double>(gunners->fired - before) /
                           static_cast<double>(state.iterations() ? state.iterations() : 1));
}
BENCHMARK(BM_Projectiles50)->Unit(benchmark::kMicrosecond);
