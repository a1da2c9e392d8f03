// One frame of a made-up town at scale (BM_TownFrame is the real town): 300 town units (the
// wandering zombies' templates, out of battle) walking about their patrol rectangles and 150 screen
// markers following them through the camera, as the name and progress markers follow the buildings.
// The frame step includes the runtime's own work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Alloc.h"
#include "foundation/JsonRecord.h"
#include "foundation/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/Indicator.h"
#include "units/Character.h"

using namespace engine;

static void BM_TownCrowd(benchmark::State& state) {
    Runtime rt;
    Screen::SetSize(640, 1136);
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject()->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    GameObject* hud = GameObject::Create("HUD");
    hud->AddComponent<Canvas>();

    vosk::ObjectPooler<vosk::Character> pool{"Prefabs/Town/zombies/"};
    vosk::Character::ModelData model;
    if (const nlohmann::json* data = Resources::LoadJson("Data/Data"))
        for (const auto& row : data->at("zombieDatas"))
            if (row.at("path") == "zombie_normal") vosk::ReadRecord(row, model);
    GameObject* root = GameObject::Create("Zombies");
    std::vector<vosk::Character*> figures;
    for (int i = 0; i < 300; ++i) {
        float x = static_cast<float>(i % 20) - 10, y = static_cast<float>(i / 20) - 8;
        vosk::Character* u =
            pool.Get("zombie_normal", &root->transform(), Vector3::one(), {x, y, 0});
        if (!u) {
            state.SkipWithError("no town zombie template");
            return;
        }
        u->gameObject()->SetActive(true);
        u->SetPatrolArea({x - 1, y - 1, 2, 2});
        u->SetCharacterData(vosk::Character::Data(model, 1));
        u->Init();
        figures.push_back(u);
    }
    for (int i = 0; i < 150; ++i) {
        GameObject* go = GameObject::Create("marker");
        go->AddComponent<RectTransform>();
        go->transform().SetParent(&hud->transform(), false);
        auto* m = go->AddComponent<vosk::Indicator>();
        m->offset = {0, 40};
        m->SetTarget(&figures[static_cast<size_t>(i * 2)]->transform(), cam);
    }
    for (int i = 0; i < 600; ++i) rt.Step(1 / 60.f);

    size_t before = engine_bench::AllocCount();
    for (auto _ : state) rt.Step(1 / 60.f);
    BENCH_REPORT_ALLOCS(state, before);
}
BENCHMARK(BM_TownCrowd)->Unit(benchmark::kMicrosecond);
