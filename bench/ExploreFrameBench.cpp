// One frame of an explore run in the real explore scene: the title, the town, then point 1 with
// a crew of four out of the truck and 60 zombies around it, each with its line-of-sight fan, and
// the heads-up display over it. Crew and zombies are too tough to die, so the field stays the
// same. One iteration is one whole frame of the runtime (update, physics, routines, tweens, the
// presentation's draw list); the backend takes the list and draws nothing.
// Counters: crew and zombies alive, colliders switched on, allocations per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "Alloc.h"
#include "DataDir.h"
#include "foundation/RandomPick.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "modes/ExploreManager.h"
#include "modes/ExploreZombieManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "ui/GameUIManager.h"
#include "units/Character.h"
#include "units/HPObject.h"

namespace {

using namespace vosk;

constexpr float kDt = 1.f / 60.f;
constexpr int kTough = 10'000'000;
constexpr int kZombies = 60;

struct ListOnlyBackend : engine::RenderBackend {
    void OutputSize(int& w, int& h) const override { w = 640, h = 1136; }
    void Render(const engine::DrawList&) override { ++frames; }
    bool RenderToPixels(const engine::DrawList&, engine::Texture2D&) override { return false; }
    int frames = 0;
};

template <class F>
void StepUntil(engine::Runtime& rt, float seconds, F done) {
    for (int i = 0; i < static_cast<int>(seconds / kDt) && !done(); ++i) rt.Step(kDt);
}

void MakeTough(Character* unit) {
    if (HPObject* hp = unit ? unit->GetHPObj() : nullptr) hp->SetHP(kTough, 1);
}

}  // namespace

static void BM_ExploreFrame(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine_bench::DataDir data{"vosk-explore-frame-bench"};
    ListOnlyBackend backend;
    engine::RenderBackend::SetCurrent(&backend);
    engine::Screen::SetSize(640, 1136);
    {
        engine::Runtime rt;
        RandomPick::SetRandomSeed(7);
        rt.LoadScene(0);
        StepUntil(rt, 5, [] { return GameManager::HasInstance(); });
        rt.Run(1, kDt);
        GameManager* gm = GameManager::Instance();
        if (gm->gameUIManager) gm->gameUIManager->ClickTitle();
        StepUntil(rt, 20, [&] { return gm->CurrentScene() == GameManager::Scene::TOWN; });
        rt.Run(2, kDt);

        // Point 1 with the first four survivors of the roster, leader first.
        PlayerData* player = gm->GetPlayerData();
        std::vector<Character::Data> roster = CharacterManager::Instance()->GetCurrentCharacters();
        if (!player || roster.size() < 4) {
            state.SkipWithError("no crew of four in a new game");
            engine::RenderBackend::SetCurrent(nullptr);
            return;
        }
        player->currentExplore = 1;
        player->exploreCharacters.clear();
        for (size_t i = 0; i < 4; ++i) player->exploreCharacters.push_back(roster[i].id);
        gm->GoScene(GameManager::Scene::EXPLORE);
        StepUntil(rt, 20, [&] {
            return gm->CurrentScene() == GameManager::Scene::EXPLORE &&
                   ExploreManager::HasInstance() && ExploreManager::Instance()->startGame;
        });
        ExploreManager* run = ExploreManager::HasInstance() ? ExploreManager::Instance() : nullptr;
        ExploreZombieManager* zombies =
            ExploreZombieManager::HasInstance() ? ExploreZombieManager::Instance() : nullptr;
        if (!run || !run->startGame || !zombies || !run->leader) {
            state.SkipWithError("the explore run did not start");
            engine::RenderBackend::SetCurrent(nullptr);
            return;
        }
        std::vector<Character*> crew = run->GetCharacters();
        for (Character* c : crew) MakeTough(c);
        // The map's own groups come when the leader walks in; the 60 are placed around the
        // crew's path here.
        std::optional<Character::Data> kind = gm->GetZombieData("zombie_normal", 1);
        std::vector<Character*> field;
        engine_bench::Rng spread;
        const engine::Vector3 at = run->leader->transform().position();
        for (int i = 0; kind && i < kZombies; ++i) {
            Character::Data d = *kind;
            d.statData.hp = kTough;
            engine::Vector3 p{at.x + spread.Range(1, 12), at.y + spread.Range(-3, 2.5f), 0};
            if (Character* z = zombies->SpawnZombie(d, p)) field.push_back(z);
        }
        // The zombies close in and the fighting settles; the pools and lists fill.
        rt.Run(20, kDt);
        int colliders = 0;
        for (engine::Collider2D* c : engine::FindObjectsOfType<engine::Collider2D>())
            colliders += c->isActiveAndEnabled() ? 1 : 0;

        size_t allocs = 0;
        int64_t frames = 0;
        double cpuMs = 0;
        for (auto _ : state) {
            const size_t before = engine_bench::AllocCount();
            const double cpuBefore = engine_bench::ThreadCpuMs();
            rt.Step(kDt);
            cpuMs += engine_bench::ThreadCpuMs() - cpuBefore;
            allocs += engine_bench::AllocCount() - before;
            ++frames;
        }
        int crewAlive = 0, zombiesAlive = 0;
        for (Character* c : crew) crewAlive += c->alive ? 1 : 0;
        for (Character* z : field) zombiesAlive += z->alive ? 1 : 0;
        const double n = static_cast<double>(frames ? frames : 1);
        state.counters["crew"] = crewAlive;
        state.counters["zombies"] = zombiesAlive;
        state.counters["colliders"] = colliders;
        state.counters["allocs/frame"] = static_cast<double>(allocs) / n;
        state.counters["drawn"] = backend.frames > 0;
        engine_bench::CheckGoal(state, cpuMs / n, static_cast<double>(allocs) / n, 1.0, 0);
    }
    engine::RenderBackend::SetCurrent(nullptr);
}
BENCHMARK(BM_ExploreFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
