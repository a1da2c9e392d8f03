// One frame of the town at scale: 300 figures walking about their patrol rectangles and 150
// screen markers following figures through the camera, as the name and progress markers follow
// the buildings. The frame step includes the runtime's own work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Alloc.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "town/TownFigure.h"
#include "ui/Indicator.h"

using namespace engine;

static void BM_TownFrame(benchmark::State& state) {
    Runtime rt;
    Screen::SetSize(640, 1136);
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject()->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    GameObject* hud = GameObject::Create("HUD");
    hud->AddComponent<Canvas>();

    SpritePtr body = Sprite::Create(std::make_shared<Texture2D>(16, 16), {0, 0, 16, 16});
    std::vector<vosk::TownFigure*> figures;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::Create("figure");
        go->AddComponent<SpriteRenderer>()->SetSprite(body);
        auto* f = go->AddComponent<vosk::TownFigure>();
        f->restMin = 0.2f, f->restMax = 0.8f;
        float x = static_cast<float>(i % 20) - 10, y = static_cast<float>(i / 20) - 8;
        f->MoveTo({x, y, 0});
        f->StartPatrol({x - 1, y - 1, 2, 2});
        figures.push_back(f);
    }
    for (int i = 0; i < 150; ++i) {
        GameObject* go = GameObject::Create("marker");
        go->AddComponent<RectTransform>();
        go->transform().SetParent(&hud->transform(), false);
        auto* m = go->AddComponent<vosk::Indicator>();
        m->offset = {0, 40};
        m->SetTarget(figures[static_cast<size_t>(i * 2)]->gameObject(), cam);
    }
    for (int i = 0; i < 600; ++i) rt.Step(1 / 60.f);

    size_t before = engine_bench::AllocCount();
    for (auto _ : state) rt.Step(1 / 60.f);
    BENCH_REPORT_ALLOCS(state, before);
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond);
