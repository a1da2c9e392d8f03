// 2D physics: one step of a large battle, and a burst of rays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Alloc.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"

using namespace engine;

namespace {
struct Counter : Component {
    int notices = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++notices; }
    void OnTriggerStay2D(Collider2D*) override { ++notices; }
    void OnTriggerExit2D(Collider2D*) override { ++notices; }
    void OnCollisionEnter2D(const Collision2D&) override { ++notices; }
    void OnCollisionStay2D(const Collision2D&) override { ++notices; }
    void OnCollisionExit2D(const Collision2D&) override { ++notices; }
};

struct Rng {
    uint32_t s = 12345;
    float Next() {  // 0..1
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

constexpr float kW = 30, kH = 12;  // the battle lane

// Units in a lane `width` long: each side's bodies (solid boxes) and, the first third, their
// recognition areas (trigger circles). 300 in the 30-long lane is a large battle.
struct Battle {
    std::vector<Transform*> movers;
    std::vector<Vector2> velocity;
    float width;
    explicit Battle(int count = 300, float laneWidth = kW, Transform* parent = nullptr)
        : width(laneWidth) {
        Rng rng;
        const int playerBody = LayerMask::NameToLayer("PlayerBody"),
                  enemyBody = LayerMask::NameToLayer("EnemyBody");
        const int player = LayerMask::NameToLayer("Player"),
                  enemy = LayerMask::NameToLayer("Enemy");
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("u", parent);
            bool left = i % 2 == 0;
            go->transform().SetPosition({rng.Range(0, width), rng.Range(0, kH)});
            go->AddComponent<Counter>();
            if (i < count / 3) {
                go->SetLayer(left ? player : enemy);
                auto* c = go->AddComponent<CircleCollider2D>();
                c->radius = 1.5f;
                c->isTrigger = true;
            } else {
                go->SetLayer(left ? playerBody : enemyBody);
                go->AddComponent<BoxCollider2D>()->size = {0.5f, 1};
            }
            movers.push_back(&go->transform());
            velocity.push_back({rng.Range(-0.05f, 0.05f), rng.Range(-0.02f, 0.02f)});
        }
    }
    void Move() {
        for (size_t i = 0; i < movers.size(); ++i) {
            Vector3 p = movers[i]->localPosition();
            p.x += velocity[i].x;
            p.y += velocity[i].y;
            if (p.x < 0 || p.x > width) velocity[i].x = -velocity[i].x;
            if (p.y < 0 || p.y > kH) velocity[i].y = -velocity[i].y;
            movers[i]->SetLocalPosition(p);
        }
    }
};

// A town's obstacles and walls: `count` boxes on a grid that never move.
void PlaceStatics(int count) {
    const int obstacle = LayerMask::NameToLayer("Obstacle"), wall = LayerMask::NameToLayer("Wall");
    const int columns = 40;
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("s");
        go->SetLayer(i % 2 ? obstacle : wall);
        go->transform().SetPosition({(i % columns) * 1.5f, static_cast<float>(i / columns) * 1.6f});
        go->AddComponent<BoxCollider2D>()->size = {0.6f, 0.6f};
    }
}
}  // namespace

static void BM_Physics300(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Runtime rt;
    Battle battle;
    Physics2D& physics = Physics2D::Install(rt);
    for (int i = 0; i < 50; ++i) {  // settle the tree and the buffers
        battle.Move();
        physics.OnFixedStep();
    }
    size_t before = engine_bench::AllocCount();
    for (auto _ : state) {
        battle.Move();
        physics.OnFixedStep();
    }
    BENCH_REPORT_ALLOCS(state, before);
    state.counters["pairs"] = static_cast<double>(physics.pairCount());
}
BENCHMARK(BM_Physics300)->Unit(benchmark::kMicrosecond);

static void BM_Raycast1000(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Runtime rt;
    Battle battle;
    Physics2D::Install(rt).OnFixedStep();
    Rng rng;
    std::vector<Vector2> origins, dirs;
    for (int i = 0; i < 1000; ++i) {
        origins.push_back({rng.Range(0, kW), rng.Range(0, kH)});
        float a = rng.Range(0, 2 * Mathf::PI);
        dirs.push_back({std::cos(a), std::sin(a)});
    }
    const uint32_t mask = LayerMask::GetMask({"PlayerBody", "EnemyBody"});
    size_t before = engine_bench::AllocCount();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            hits += Physics2D::Raycast(origins[i], dirs[i], 3, mask) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    BENCH_REPORT_ALLOCS(state, before);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

// 100 units walking among `statics` colliders that never move (a town under attack); the
// statics' own cost per step is (this - BM_PhysicsMoving100) / 1000.
static void PhysicsAmongStatics(benchmark::State& state, int statics) {
    Debug::SetEchoToStderr(false);
    Runtime rt;
    PlaceStatics(statics);
    Battle units(100, 60);
    Physics2D& physics = Physics2D::Install(rt);
    for (int i = 0; i < 50; ++i) {
        units.Move();
        physics.OnFixedStep();
    }
    size_t before = engine_bench::AllocCount();
    for (auto _ : state) {
        units.Move();
        physics.OnFixedStep();
    }
    BENCH_REPORT_ALLOCS(state, before);
    state.counters["pairs"] = static_cast<double>(physics.pairCount());
}

static void BM_PhysicsStatic1000(benchmark::State& state) {
    PhysicsAmongStatics(state, 1000);
}
BENCHMARK(BM_PhysicsStatic1000)->Unit(benchmark::kMicrosecond);

static void BM_PhysicsMoving100(benchmark::State& state) {
    PhysicsAmongStatics(state, 0);
}
BENCHMARK(BM_PhysicsMoving100)->Unit(benchmark::kMicrosecond);

// Destroying a lane of 3,000 units at the density of BM_Physics300 (a lane ten times as long),
// with their contacts in place, and the physics step after: every pair's exit goes to the side
// still there.
static void BM_DestroyLane3000(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Runtime rt;
    Physics2D& physics = Physics2D::Install(rt);
    double pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* lane = GameObject::Create("Lane");
        {
            Battle battle(3000, 10 * kW, &lane->transform());
            rt.Step(1 / 60.f);  // the units have started, as in a battle under way
            battle.Move();
            physics.OnFixedStep();
        }
        pairs = static_cast<double>(physics.pairCount());
        state.ResumeTiming();
        DestroyImmediate(lane);
        physics.OnFixedStep();  // what the removal left for the next step counts too
    }
    state.counters["pairs"] = pairs;
}
BENCHMARK(BM_DestroyLane3000)->Unit(benchmark::kMillisecond)->Iterations(20);
