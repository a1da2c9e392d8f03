#include <benchmark/benchmark.h>

#include "Alloc.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"

using namespace engine;

namespace {
struct Spinner : Component {
    float angle = 0;
    float speed = 1;
    void Update() override { angle += speed * Time::deltaTime(); }
};
ENGINE_COMPONENT(Spinner, "BenchSpinner", ENGINE_FIELD(Spinner, speed));

struct Waiter : Component {};

Routine WaitLong() {
    for (;;) co_await WaitForSeconds(1e6f);
}
}  // namespace

static void BM_Frame10kComponents(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 10000; ++i) GameObject::Create("s")->AddComponent<Spinner>();
    rt.Step(1 / 60.f);
    rt.Step(1 / 60.f);
    size_t before = engine_bench::AllocCount();
    for (auto _ : state) rt.Step(1 / 60.f);
    BENCH_REPORT_ALLOCS(state, before);
}
BENCHMARK(BM_Frame10kComponents)->Unit(benchmark::kMicrosecond);

static void BM_Frame10kWaitingRoutines(benchmark::State& state) {
    Runtime rt;
    auto* host = GameObject::Create("host")->AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) host->StartCoroutine(WaitLong());
    rt.Step(1 / 60.f);
    size_t before = engine_bench::AllocCount();
    for (auto _ : state) rt.Step(1 / 60.f);
    BENCH_REPORT_ALLOCS(state, before);
}
BENCHMARK(BM_Frame10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

static void BM_Instantiate50(benchmark::State& state) {
    Runtime rt;
    // A 50-object template: a root, 7 panels of 7 children, each with a component.
    nlohmann::json root = {{"name", "Root"}, {"children", nlohmann::json::array()}};
    for (int p = 0; p < 7; ++p) {
        nlohmann::json panel = {{"name", "Panel" + std::to_string(p)},
                                {"children", nlohmann::json::array()}};
        for (int c = 0; c < 6; ++c)
            panel["children"].push_back(
                {{"name", "Item" + std::to_string(c)},
                 {"components", {{{"type", "BenchSpinner"}, {"speed", c}}}}});
        root["children"].push_back(panel);
    }
    GameObject* proto = BuildTemplate(root, "bench");
    GameObject* parent = GameObject::Create("parent");
    size_t before = engine_bench::AllocCount();
    for (auto _ : state) {
        GameObject* copy = Instantiate(proto, &parent->transform());
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
    BENCH_REPORT_ALLOCS(state, before);
    DestroyImmediate(proto);
}
BENCHMARK(BM_Instantiate50)->Unit(benchmark::kMicrosecond);
