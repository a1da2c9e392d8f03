// One frame of the game's small presentation components at scale: 1,000 running frame
// animations (world sprites and screen images, some sized to each frame) and 1,000 tween
// components (looping steps, looping sequences, hops and colour pulses) that start new tweens
// as their passes end. The frame step includes the runtime's own per-frame work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Alloc.h"
#include "foundation/BlingSprite.h"
#include "foundation/BounceTransform.h"
#include "foundation/ObjectListTweener.h"
#include "foundation/ObjectTweener.h"
#include "foundation/Sprite2DAnimation.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/motion/Tweens.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
using vosk::ObjectTweener;

namespace {

std::vector<SpritePtr> MakeFrames(int n) {
    std::vector<SpritePtr> frames;
    for (int i = 0; i < n; ++i) {
        auto t = std::make_shared<Texture2D>(16 + i, 16 + 2 * i);
        frames.push_back(Sprite::Create(t, {0, 0, 16.f + i, 16.f + 2 * i}, {0.1f * i, 0.5f}));
    }
    return frames;
}

// Made switched off, set up, then switched on: what a template copy does.
GameObject* Inactive(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    return go;
}

void AddAnimations(const std::vector<SpritePtr>& frames) {
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = Inactive("anim");
        vosk::UI2DSpriteAnimation* a = nullptr;
        if (i < 750) {
            go->AddComponent<SpriteRenderer>();
            a = go->AddComponent<vosk::UI2DSpriteAnimation>();
        } else {
            go->AddComponent<RectTransform>();
            go->AddComponent<Image>();
            a = i % 2 ? go->AddComponent<vosk::Sprite2DAnimation>()
                      : go->AddComponent<vosk::UI2DSpriteAnimation>();
            a->pixelPerfect = true;
        }
        a->frames = frames;
        a->framerate = (i % 3 == 0 ? -1 : 1) * (10 + i % 21);
        a->ignoreTimeScale = i % 2 == 0;
        go->SetActive(true);
    }
}

void AddTweenComponents() {
    const ObjectTweener::Data grow{
        ObjectTweener::Type::SCALE, true, {1, 1, 1}, {1.2f, 1.2f, 1}, 0.3f, Ease::OutBack, 0};
    const ObjectTweener::Data slide{
        ObjectTweener::Type::MOVING, false, {}, {0, 0.5f, 0}, 0.25f, Ease::InOutSine, 0};
    const ObjectTweener::Data fade{
        ObjectTweener::Type::FADE, false, {}, {0.2f, 0, 0}, 0.2f, Ease::Linear, 0.05f};
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = Inactive("tween");
        go->AddComponent<SpriteRenderer>();
        switch (i % 4) {
            case 0: {
                auto* t = go->AddComponent<ObjectTweener>();
                t->defaultEvent = grow;
                t->defaultEvent.duration += 0.001f * (i % 50);
                t->auto_ = t->loop = true;
                break;
            }
            case 1: {
                auto* t = go->AddComponent<vosk::ObjectListTweener>();
                t->events = {slide, fade};
                t->auto_ = t->loop = true;
                break;
            }
            case 2: {
                auto* b = go->AddComponent<vosk::BounceTransform>();
                b->duration = 0.2f + 0.001f * (i % 50);
                b->height = 0.3f;
                b->upEase = Ease::OutQuad;
                b->downEase = Ease::InQuad;
                break;
            }
            default: {
                auto* b = go->AddComponent<vosk::BlingSprite>();
                b->duration = 0.15f;
                b->color1 = {1, 0.5f, 0.5f, 1};
                b->color2 = {1, 1, 1, 1};
                break;
            }
        }
        go->SetActive(true);
    }
}

}  // namespace

static void BM_FrameAnim1000(benchmark::State& state) {
    Runtime rt;
    Tweens::Init();
    const std::vector<SpritePtr> frames = MakeFrames(8);
    AddAnimations(frames);
    AddTweenComponents();
    // The facility frees ended tweens at the end of its phase, so a pass that ends and starts its
    // next needs a second record for that frame: its record pool peaks at twice the running
    // tweens when every pass ends in one frame. A long play reaches that peak once; reach it
    // here, then run a few seconds so every pass has ended and restarted.
    {
        GameObject* spare = GameObject::Create("spare");
        std::vector<Tween> peak;
        for (int i = 0; i < 2048; ++i) peak.push_back(Tweens::LocalMoveX(spare->transform(), 1, 1));
        for (Tween& t : peak) t.Kill();
        rt.Step(1 / 60.f);
        Destroy(spare);
    }
    for (int i = 0; i < 1200; ++i) rt.Step(1 / 60.f);
    int playing = 0;
    for (auto* a : FindObjectsOfType<vosk::UI2DSpriteAnimation>()) playing += a->isPlaying();
    if (playing != 1000) state.SkipWithError("expected 1000 running frame animations");
    if (Tweens::ActiveCount() < 1000) state.SkipWithError("expected 1000 running tweens");

    size_t before = engine_bench::AllocCount();
    for (auto _ : state) rt.Step(1 / 60.f);
    BENCH_REPORT_ALLOCS(state, before);
    state.counters["tweens"] = Tweens::ActiveCount();
}
BENCHMARK(BM_FrameAnim1000)->Unit(benchmark::kMicrosecond);
