// One off-screen frame of 500 sprites and 50 texts, drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

// Times whole runtime steps over a scene that is built once and then left unchanged, so the loop
// measures repeated drawing rather than setup. The backend is made current before any object
// exists and detached at the end; without a backend the run is reported as an error and leaves
// early.
static void BM_Draw500Sprites(benchmark::State& state) {
    Runtime rt;
    Screen::SetSize(450, 800);
    auto backend = sdl::SdlRenderBackend::CreateOffscreen(450, 800);
    if (!backend) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    RenderBackend::SetCurrent(backend.get());
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->SetOrthographicSize(8);
    // Four 32 x 32 sprite sheets shared by the figures, as units share theirs.
    SpritePtr sprites[4];
    for (int i = 0; i < 4; ++i) {
        auto t = std::make_shared<Texture2D>(32, 32);
        // Texels where x + y is a multiple of 7 get alpha 0 and the rest are opaque, so each sheet
        // has holes.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                t->SetPixel(x, y, {0.2f * i, 0.5f, 1 - 0.2f * i, (x + y) % 7 ? 1.f : 0.f});
        sprites[i] = Sprite::Create(t, {0, 0, 32, 32});
    }
    for (int i = 0; i < 500; ++i) {
        auto* go = GameObject::Create("Unit");
        // A grid of 25 columns by 20 rows: unit 499 lands in column 24, row 19, at (4.4, 6.3).
        go->transform().SetPosition({-4.f + (i % 25) * 0.35f, -7.f + (i / 25) * 0.7f, 0});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(sprites[i % 4]);
        // Orders cycle through 13 values and sheets through 4, so units sharing a sheet are spread
        // over different sorting orders.
        sr->SetSortingOrder(i % 13);
        sr->SetFlipX(i % 2 == 0);
    }
    auto* canvas = GameObject::Create("HUD");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 50; ++i) {
        auto* go = GameObject::Create("Label", &canvas->transform());
        auto* r = go->AddComponent<RectTransform>();
        r->SetSizeDelta({300, 30});
        r->SetAnchoredPosition({-150.f + (i % 2) * 300, -500.f + i * 20});
        auto* t = go->AddComponent<Text>();
        t->SetFontSize(22);
        t->SetText("Wave " + std::to_string(i) + " <color=#FFCC00FF>" + std::to_string(i * 37) +
                   "</color>");
    }
    rt.Step(1.f / 60);  // uploads textures and texts once
    for (auto _ : state) rt.Step(1.f / 60);
    // The backend is declared after the runtime and so is destroyed first; clearing the pointer
    // keeps it from dangling during the runtime's teardown.
    RenderBackend::SetCurrent(nullptr);
}
BENCHMARK(BM_Draw500Sprites)->Unit(benchmark::kMillisecond);
