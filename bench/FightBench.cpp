// Line of sight on an explore map: 100 units, each with a 16-ray fan of reach 3 that reshapes
// its polygon trigger, among 50 walls, half the units of each side so the areas meet bodies.
// One iteration: every unit takes a small step, then one frame of the fixed step's length,
// which runs one physics step (every outline rebuilt from its fan, then the overlaps and their
// trigger notices).
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <cstdint>
#include <vector>

#include "Alloc.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "units/RaycastHitCollider.h"

using namespace engine;

namespace {

struct Rng {
    uint32_t s = 4242;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

struct Counter : Component {
    int notices = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++notices; }
    void OnTriggerStay2D(Collider2D*) override { ++notices; }
    void OnTriggerExit2D(Collider2D*) override { ++notices; }
};

constexpr float kW = 30, kH = 12;

void BM_LineOfSight100(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Runtime rt;
    Rng rng;
    const uint32_t walls = LayerMask::GetMask({"Wall"});
    for (int i = 0; i < 50; ++i) {
        GameObject* wall = GameObject::Create("wall");
        wall->SetLayer(LayerMask::NameToLayer("Wall"));
        wall->transform().SetPosition({rng.Range(0, kW), rng.Range(0, kH), 0});
        auto* box = wall->AddComponent<BoxCollider2D>();
        box->size = rng.Next() < 0.5f ? Vector2{0.3f, 2.0f} : Vector2{2.0f, 0.3f};
    }
    std::vector<Transform*> units;
    std::vector<Vector2> velocity;
    int counted = 0;
    std::vector<Counter*> counters;
    for (int i = 0; i < 100; ++i) {
        const bool player = i % 2 == 0;
        GameObject* body = GameObject::Create("unit");
        body->SetLayer(LayerMask::NameToLayer(player ? "PlayerBody" : "EnemyBody"));
        body->transform().SetPosition({rng.Range(0, kW), rng.Range(0, kH), 0});
        auto* box = body->AddComponent<BoxCollider2D>();
        box->size = {0.4f, 0.6f};
        box->offset = {0, 0.3f};
        GameObject* sight = GameObject::Create("sight", &body->transform());
        sight->SetLayer(LayerMask::NameToLayer(player ? "Player" : "Enemy"));
        sight->AddComponent<PolygonCollider2D>();
        counters.push_back(sight->AddComponent<Counter>());
        auto* area = sight->AddComponent<vosk::RaycastHitCollider>();
        area->bodyCollider = box;
        area->hitNum = 16;
        area->hitLayer = walls;
        area->radius = 3;
        units.push_back(&body->transform());
        velocity.push_back({rng.Range(-1, 1), rng.Range(-1, 1)});
    }
    const float dt = Time::fixedDeltaTime();
    auto move = [&] {
        for (size_t i = 0; i < units.size(); ++i) {
            Vector3 p = units[i]->position();
            p.x += velocity[i].x * dt;
            p.y += velocity[i].y * dt;
            if (p.x < 0 || p.x > kW) velocity[i].x = -velocity[i].x;
            if (p.y < 0 || p.y > kH) velocity[i].y = -velocity[i].y;
            units[i]->SetPosition(p);
        }
    };
    for (int i = 0; i < 10; ++i) {  // started, placed and every pair found once
        move();
        rt.Step(dt);
    }
    size_t before = engine_bench::AllocCount();
    double cpuMs = 0;
#ifdef CALLGRIND_START_INSTRUMENTATION
    // Profiles of the measured steps alone: valgrind --tool=callgrind --instr-atstart=no.
    CALLGRIND_START_INSTRUMENTATION;
#endif
    for (auto _ : state) {
        const double cpuBefore = engine_bench::ThreadCpuMs();
        move();
        rt.Step(dt);
        cpuMs += engine_bench::ThreadCpuMs() - cpuBefore;
    }
#ifdef CALLGRIND_STOP_INSTRUMENTATION
    CALLGRIND_STOP_INSTRUMENTATION;
#endif
    // Counted once, before the counters below take their own storage.
    const size_t allocs = engine_bench::AllocCount() - before;
    const double n = static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["allocs/iter"] = static_cast<double>(allocs) / n;
    engine_bench::CheckGoal(state, cpuMs / n, static_cast<double>(allocs) / n, 0.5, 0);
    for (const Counter* c : counters) counted += c->notices;
    state.counters["notices"] = static_cast<double>(counted);
}
// A fixed run: a goal missed ends a benchmark after its first batch, which would be one step.
BENCHMARK(BM_LineOfSight100)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
