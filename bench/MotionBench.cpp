#include <benchmark/benchmark.h>

#include "Alloc.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/motion/Tweens.h"

using namespace engine;

namespace {
struct Tint : Component {
    engine::Color c;
    engine::Color color() const { return c; }
    void SetColor(engine::Color v) { c = v; }
};
}  // namespace

// One frame of 1,000 running tweens (endless yoyo, so none ends): moves, axis moves, scales and
// fades, a quarter each. The frame step includes the runtime's own (small) per-frame work.
static void BM_Tween1000(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 250; ++i) {
        GameObject* go = GameObject::Create("t");
        Transform& tr = go->transform();
        Tint* tint = go->AddComponent<Tint>();
        Tweens::LocalMove(tr, {1, 2, 0}, 1.f + i * 0.001f).SetLoops(-1, LoopType::Yoyo);
        Tweens::LocalMoveY(tr, 3, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        Tweens::Scale(tr, 2, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
        Tweens::Fade(tint, 0, 0.9f).SetLoops(-1, LoopType::Yoyo);
    }
    rt.Step(1 / 60.f);
    rt.Step(1 / 60.f);
    if (Tweens::ActiveCount() != 1000) state.SkipWithError("expected 1000 running tweens");
    size_t before = engine_bench::AllocCount();
    for (auto _ : state) rt.Step(1 / 60.f);
    BENCH_REPORT_ALLOCS(state, before);
}
BENCHMARK(BM_Tween1000)->Unit(benchmark::kMicrosecond);
