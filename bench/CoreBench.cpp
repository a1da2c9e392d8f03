/*
 * Times core engine work: frames over many updating components or waiting routines, copies of a
 * template, and objects created and destroyed within one frame. Each benchmark builds its own
 * Runtime and fills it before the state loop, so setup stays out of the timing. The first three
 * read the allocation counter just before their loops; the churn pair reports time per object
 * instead.
 */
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
// BM_Instantiate50 refers to this component by the string BenchSpinner and sets speed from its
// JSON, so both names must match the template there.
ENGINE_COMPONENT(Spinner, "BenchSpinner", ENGINE_FIELD(Spinner, speed));

struct Waiter : Component {};

// Each wait lasts 1e6 seconds, about 60 million steps of 1/60 s, so the routines stay suspended
// while frames are measured.
Routine WaitLong() {
    for (;;) co_await WaitForSeconds(1e6f);
}
}  // namespace

static void BM_Frame10kComponents(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 10000; ++i) GameObject::Create("s")->AddComponent<Spinner>();
    // First-frame work, such as starting the components, must be over before the allocation count
    // is read.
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
    // One root, 7 panels and 7 * 6 items make 1 + 7 + 42 = 50 objects; item c gets speed c, from 0
    // to 5.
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
        // Stops only the clock, so the time covers Instantiate and not the cleanup that keeps
        // copies from piling up under parent.
        state.PauseTiming();
        DestroyImmediate(copy);
        // A frame empties the start queue, as the game's frames do between instantiations.
        rt.Step(1 / 60.f);
        state.ResumeTiming();
    }
    BENCH_REPORT_ALLOCS(state, before);
    DestroyImmediate(proto);
}
BENCHMARK(BM_Instantiate50)->Unit(benchmark::kMicrosecond);

namespace {
struct Starter : Component {
    int started = 0;
    void Start() override { ++started; }
};

// Makes `count` objects in its Update and destroys them in the same frame, before their Start.
struct Churner : Component {
    // Zero until ChurnSameFrame sets it after its warm-up frame, so that frame creates nothing.
    int count = 0;
    void Update() override {
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("shot");
            go->AddComponent<Starter>();
            Destroy(go);
        }
    }
};
}  // namespace

// The counter divides loop time by the objects made: 8.5 ms a frame at a count of 10000 gives 850
// ns each.
static void ChurnSameFrame(benchmark::State& state, int count) {
    Runtime rt;
    auto* churner = GameObject::Create("spawner")->AddComponent<Churner>();
    rt.Step(1 / 60.f);
    churner->count = count;
    for (auto _ : state) rt.Step(1 / 60.f);
    // Seconds per object, shown with an SI prefix (850n is 850 ns).
    state.counters["s/object"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

static void BM_ChurnSameFrame10k(benchmark::State& state) {
    ChurnSameFrame(state, 10000);
}
BENCHMARK(BM_ChurnSameFrame10k)->Unit(benchmark::kMillisecond);

// Three times the objects of the 10k run: s/object stays level if cost grows linearly and triples
// if it grows with the square.
static void BM_ChurnSameFrame30k(benchmark::State& state) {
    ChurnSameFrame(state, 30000);
}
BENCHMARK(BM_ChurnSameFrame30k)->Unit(benchmark::kMillisecond);
