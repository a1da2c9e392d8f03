// Screen markers at scale: one frame with 200 markers following moving world targets through a
// camera (kept on screen and turned at the edges), and one with 100 coins in flight, each taken
// again for a new flight as it lands. The frame step includes the runtime's own per-frame work
// (an overlay canvas costs the presentation one allocation a frame of its own).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Alloc.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/ChargeCoinIndicator.h"
#include "ui/Indicator.h"

using namespace engine;

namespace {

Camera* MainCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 0, -10});
    return go->AddComponent<Camera>();
}

template <class T>
T* Marker(Transform* canvas) {
    GameObject* go = GameObject::Create("marker", canvas);
    go->AddComponent<RectTransform>();
    return go->AddComponent<T>();
}

}  // namespace

static void BM_IndicatorFollow200(benchmark::State& state) {
    Runtime rt;
    Tweens::Init();
    Screen::SetSize(640, 1136);
    Camera* cam = MainCamera();
    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<Canvas>();
    std::vector<Transform*> targets;
    for (int i = 0; i < 200; ++i) {
        auto* m = Marker<vosk::Indicator>(&ui->transform());
        m->alwaysScreen = m->isRotate = i % 2 == 0;
        m->size = {60, 60};
        m->screenSize = {20, 100};
        GameObject* target = GameObject::Create("target");
        targets.push_back(&target->transform());
        m->SetTarget(targets.back(), cam);
    }
    rt.Step(1 / 60.f);
    float t = 0;
    size_t before = engine_bench::AllocCount();
    for (auto _ : state) {
        t += 1 / 60.f;
        for (size_t i = 0; i < targets.size(); ++i)
            targets[i]->SetPosition({(static_cast<float>(i % 20) - 10) * t, 0.5f * t, 0});
        rt.Step(1 / 60.f);
    }
    BENCH_REPORT_ALLOCS(state, before);
}
BENCHMARK(BM_IndicatorFollow200)->Unit(benchmark::kMicrosecond);

static void BM_CoinFlights100(benchmark::State& state) {
    Runtime rt;
    Tweens::Init();
    Screen::SetSize(640, 1136);
    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<Canvas>();
    auto point = [ui](float x, float y) {
        GameObject* go = GameObject::Create("point", &ui->transform());
        go->transform().SetLocalPosition({x, y, 0});
        return &go->transform();
    };
    Transform* from = point(-200, -300);
    Transform* to = point(-250, 520);
    std::vector<vosk::ChargeCoinIndicator*> coins;
    int landed = 0;
    for (int i = 0; i < 100; ++i) {
        auto* c = Marker<vosk::ChargeCoinIndicator>(&ui->transform());
        c->easeX = Ease::InQuad;
        c->easeY = Ease::OutQuad;
        c->gameObject()->SetActive(false);  // as it waits in its pool
        coins.push_back(c);
    }
    // A landed coin is switched off by its arrival; the next frame takes it again.
    auto relaunch = [&] {
        for (vosk::ChargeCoinIndicator* c : coins)
            if (!c->gameObject()->activeSelf())
                c->SetData(from, to, nullptr, nullptr, [&landed] { ++landed; });
    };
    relaunch();
    for (int i = 0; i < 120; ++i) {
        rt.Step(1 / 60.f);
        relaunch();
    }
    size_t before = engine_bench::AllocCount();
    for (auto _ : state) {
        rt.Step(1 / 60.f);
        relaunch();
    }
    BENCH_REPORT_ALLOCS(state, before);
    if (landed == 0) state.SkipWithError("no coin landed");
    state.counters["in flight"] = static_cast<double>(
        std::count_if(coins.begin(), coins.end(), [](auto* c) { return c->IsFlying(); }));
}
BENCHMARK(BM_CoinFlights100)->Unit(benchmark::kMicrosecond);
