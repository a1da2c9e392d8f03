/*
 * Brings the game from its first scene to the town by stepping the runtime until each stage is
 * reached, and stocks the town with zombies on request. StepUntil returns quietly when its time
 * runs out, so the constructor tests each condition again and calls Fail if it does not hold. A
 * failed fixture is still a complete object, so callers check ok() before using it.
 */
#include "GameFixture.h"

#include <algorithm>

#include "foundation/RandomPick.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "town/TownZombieManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"
#include "units/Character.h"
#include "units/HPObject.h"

namespace engine_bench {

// Keeps the order of first appearance: effects a, b, a give a, b. Units must not be null, but one
// without an HPObject is skipped.
std::vector<std::string> HitEffectNames(const std::vector<vosk::Character*>& units) {
    std::vector<std::string> names;
    for (vosk::Character* u : units)
        if (vosk::HPObject* hp = u->GetHPObj();
            hp && !hp->hitEffect.empty() &&
            std::find(names.begin(), names.end(), hp->hitEffect) == names.end())
            names.push_back(hp->hitEffect);
    return names;
}

GameFixture::GameFixture(benchmark::State& state, const std::string& name)
    : state_(state), data_(name) {
    // The backend and screen size are set before the runtime exists, and the random seed before
    // the first scene loads, so runs start alike.
    engine::Debug::SetEchoToStderr(false);
    engine::RenderBackend::SetCurrent(&backend_);
    engine::Screen::SetSize(640, 1136);
    rt_ = std::make_unique<engine::Runtime>();
    vosk::RandomPick::SetRandomSeed(7);
    rt_->LoadScene(0);
    StepUntil(*rt_, 5, [] { return vosk::GameManager::HasInstance(); });
    if (!vosk::GameManager::HasInstance()) {
        Fail("the game did not start");
        return;
    }
    rt_->Run(1, kDt);
    gm_ = vosk::GameManager::Instance();
    // The title's tap: the stored record (a new game here), then the town.
    if (gm_->gameUIManager) gm_->gameUIManager->ClickTitle();
    StepUntil(*rt_, 20, [&] {
        return gm_->CurrentScene() == vosk::GameManager::Scene::TOWN && gm_->GetPlayerData();
    });
    if (gm_->CurrentScene() != vosk::GameManager::Scene::TOWN || !gm_->GetPlayerData()) {
        Fail("the town did not come");
        return;
    }
    // A new game's first visit opens the day's check-in: closed, as a player closes it.
    rt_->Run(1.5f, kDt);
    // At most 10 popups are closed, half a second apart, ending early once ClosePopup returns
    // false.
    for (int i = 0; i < 10 && vosk::PopupManager::Instance()->ClosePopup(); ++i)
        rt_->Run(0.5f, kDt);
    rt_->Run(0.5f, kDt);
}

GameFixture::~GameFixture() {
    // The runtime goes first, while backend_ is still current; data_ is declared earlier than rt_,
    // so its folder outlives both steps.
    rt_.reset();
    engine::RenderBackend::SetCurrent(nullptr);
}

bool GameFixture::FillTownZombies(int spare) {
    auto* town = engine::FindObjectOfType<vosk::TownZombieManager>();
    if (!town) return false;
    // With maxZombie 5 and spare 3 the list grows to 8, then shrinks to 5. Both loops rely on the
    // calls changing the list's size.
    while (static_cast<int>(town->currentZombies.size()) < town->maxZombie + spare)
        town->SpawnZombie();
    while (static_cast<int>(town->currentZombies.size()) > town->maxZombie)
        if (vosk::Character* extra = town->currentZombies.back().get())
            town->DeadZombie(extra);
        else
            town->currentZombies.pop_back();
    rt_->Run(static_cast<float>(town->spawnTerm) + 1, kDt);
    return true;
}

// Only the first reason is reported; later calls change nothing.
void GameFixture::Fail(const char* why) {
    if (ok_) state_.SkipWithError(why);
    ok_ = false;
}

}  // namespace engine_bench
