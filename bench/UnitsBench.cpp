// 100 units of the game's templates walking and fighting in one scene: 50 survivors against 50
// zombies on a lane with rocks, taken from pools and handed back when their death has played,
// each respawn keeping the field at 100, in the town scene (zombies cast one ray a side there).
// One frame: the runtime's whole step (movement with its rays, states and frame animations,
// depth, the physics step with every body, routines). No battle manager: no pooled hit effects
// yet (their templates come with the battle).
//
// The unit templates carry no weapons yet, so a small driver here does the fighting, with the
// units' own recognition switched off (it would keep them patrolling): a unit without a living
// target takes the nearest enemy, walks at it, and within reach strikes it on a cool-down with
// the critical roll. It stands in for those rules' cost; the rest is the units'.
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <map>
#include <string>
#include <vector>

#include "Alloc.h"
#include "foundation/ObjectPooler.h"
#include "foundation/RandomPick.h"
#include "foundation/Targeting.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "units/Character.h"
#include "units/CharacterMove.h"
#include "units/CharacterPatrol.h"
#include "units/HPObject.h"
#include "units/TargetMap.h"

using namespace engine;
using vosk::Character;
using vosk::HPObject;

namespace {

using vosk::TargetMap;

/// The recognition and the weapon of a unit, roughly.
struct Fighter : Component {
    TargetMap* enemies = nullptr;
    HPObject* target = nullptr;
    float cool = 0;
    float retarget = 0;
    int damage = 10;
    int cri = 10;

    void Update() override {
        Character* self = GetComponent<Character>();
        if (!self->alive) return;
        const float dt = Time::deltaTime();
        cool -= dt;
        retarget -= dt;
        if (!target || !target->alive || !target->gameObject()->activeInHierarchy()) {
            target = vosk::Targeting::GetClosestTransform(transform().position(), *enemies).get();
            retarget = 0;
        }
        if (!target) return;
        const Vector3 at = transform().position(), there = target->transform().position();
        if (Vector3::Distance(at, there) > 0.9f) {
            if (retarget <= 0) {
                self->move->Moving(there);
                retarget = 0.25f;
            }
            return;
        }
        if (cool > 0) return;
        cool = 0.8f;
        self->move->Stop();
        self->move->Resume();
        self->SetState(Character::State::ATTACK, at, there);
        const HPObject::Hit hit = HPObject::RollCritical(damage, cri);
        target->Damage(hit.damage, hit.cri);
    }
};

// Names made once: a spawn copies none (the longer ones would allocate).
const std::string kSurvivors[] = {"survivor_pistol", "survivor_rifle", "survivor_shotgun",
                                  "survivor_bat", "survivor_axe"};
const std::string kZombies[] = {"zombie_normal", "zombie_fat", "zombie_run", "zombie_dog",
                                "zombie_army"};

struct Field {
    vosk::ObjectPooler<Character> survivors{"Prefabs/Character/Survivor/"};
    vosk::ObjectPooler<Character> zombies{"Prefabs/Character/Zombie/"};
    TargetMap players, enemies;  // what each side fights
    GameObject* root = GameObject::Create("Battlefield");
    const nlohmann::json* data = Resources::LoadJson("Data/Data");
    int next = 0;
    int spawned = 0;

    // Made once per template: the driver stands in for a spawner, which holds its units' data.
    std::map<std::string, Character::Data> datas;
    const Character::Data& UnitData(const char* table, const std::string& path) {
        auto it = datas.find(path);
        if (it == datas.end())
            it = datas.emplace(path, Character::Data(Read(table, path), 1)).first;
        return it->second;
    }
    Character::ModelData Read(const char* table, const std::string& path) {
        for (const auto& row : data->at(table))
            if (row.at("path") == path) {
                Character::ModelData m;
                vosk::ReadRecord(row, m);
                return m;
            }
        return {};
    }

    // Spare units in every pool, as a long fight leaves them: without, a crowd of deaths beyond
    // the most waiting so far would make a unit in a measured frame.
    void Spare(int each) {
        for (const bool player : {true, false})
            for (const std::string& path : player ? kSurvivors : kZombies) {
                auto& pool = player ? survivors : zombies;
                std::vector<Character*> taken;
                for (int i = 0; i < each; ++i)
                    if (Character* u = pool.Get(path, &root->transform())) {
                        if (!u->GetComponent<Fighter>()) u->gameObject()->AddComponent<Fighter>();
                        u->gameObject()->SetActive(false);
                        taken.push_back(u);
                    }
                for (Character* u : taken) pool.Put(u);
            }
    }

    void Spawn(bool player) {
        const int n = next++;
        const std::string& path = player ? kSurvivors[n % 5] : kZombies[n % 5];
        auto& pool = player ? survivors : zombies;
        const float x = player ? vosk::RandomPick::RandomRange(0.f, 3.f)
                               : vosk::RandomPick::RandomRange(17.f, 20.f);
        Character* u = pool.Get(path, &root->transform(), Vector3::one(),
                                {x, vosk::RandomPick::RandomRange(0.f, 8.f), 0});
        Fighter* f = u->GetComponent<Fighter>();
        if (!f) f = u->gameObject()->AddComponent<Fighter>();
        f->enemies = player ? &enemies : &players;
        f->target = nullptr;
        const Character::Data& data = UnitData(player ? "characterDatas" : "zombieDatas", path);
        f->damage = data.modelData.damage;
        u->SetCharacterData(data);
        u->SetLayer(player);
        u->SetID(std::to_string(n));
        (player ? players : enemies).Add(u->GetHPObj());
        // The listeners capture no more than fits a std::function in place (no allocation).
        u->SetDeadEvent([this](Character* c) {
            if (HPObject* hp = c->GetHPObj())
                (hp->side == HPObject::Side::PLAYER ? players : enemies).Remove(*hp);
        });
        u->SetDeadCompleteEvent([this](Character* c) {
            const HPObject* hp = c->GetHPObj();
            const bool player = hp && hp->side == HPObject::Side::PLAYER;
            (player ? survivors : zombies).Put(c);
            Spawn(player);
        });
        u->Init();
        if (u->patrol) u->patrol->gameObject()->SetActive(false);  // the driver decides
        ++spawned;
    }
};

}  // namespace

static void BM_Units100(benchmark::State& state) {
    Runtime rt;
    rt.activeScene().buildIndex = 1;  // the town, where the battle is fought
    vosk::RandomPick::SetRandomSeed(7);
    const int obstacle = LayerMask::NameToLayer("Obstacle");
    for (int i = 0; i < 6; ++i) {
        GameObject* rock = GameObject::Create("rock");
        rock->SetLayer(obstacle);
        rock->transform().SetPosition({7.f + 1.2f * i, 1.f + 1.3f * i, 0});
        rock->AddComponent<BoxCollider2D>()->size = {0.8f, 0.5f};
    }
    Field field;
    for (int i = 0; i < 50; ++i) {
        field.Spawn(true);
        field.Spawn(false);
    }
    field.Spare(8);
    // Into the thick of it: walking, striking, dying and respawning, long enough for the pools
    // to hold every unit a death leaves waiting and each pooled unit to have played once.
    for (int i = 0; i < 3600; ++i) rt.Step(1 / 60.f);
    int alive = 0;
    for (Character* c : FindObjectsOfType<Character>()) alive += c->alive;
    if (field.spawned <= 100) state.SkipWithError("no unit died in the warm-up");
    if (alive < 60) state.SkipWithError("expected most units on the field");

    const int before = field.spawned;
    const size_t allocsBefore = engine_bench::AllocCount();
#ifdef CALLGRIND_START_INSTRUMENTATION
    // Profiles of the measured frames alone: valgrind --tool=callgrind --instr-atstart=no.
    CALLGRIND_START_INSTRUMENTATION;
#endif
    for (auto _ : state) rt.Step(1 / 60.f);
#ifdef CALLGRIND_STOP_INSTRUMENTATION
    CALLGRIND_STOP_INSTRUMENTATION;
#endif
    // Counted once, before the counters below take their own storage.
    const size_t allocs = engine_bench::AllocCount() - allocsBefore;
    const double n = static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["allocs/iter"] = static_cast<double>(allocs) / n;
    engine_bench::CheckGoal(state, -1, static_cast<double>(allocs) / n, -1, 0);
    state.counters["alive"] = alive;
    state.counters["respawns/iter"] =
        benchmark::Counter(static_cast<double>(field.spawned - before) /
                           static_cast<double>(state.iterations() ? state.iterations() : 1));
}
// A fixed run: a goal missed ends a benchmark after its first batch, which would be one step.
BENCHMARK(BM_Units100)->Unit(benchmark::kMicrosecond)->Iterations(600);
