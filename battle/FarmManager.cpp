/*
 * Keeps the bread count with its label and runs the timed drops. Init resets the count, returns
 * the farmers to their pool and starts AutoProductBread, which takes pickups from BattleManager
 * and starts each one's jump. The loop ends for good when it finds no started battle, so
 * isStartGame has to be set by its first check. ChargeBread and UseBread change the count and
 * rewrite the label, while setCurrentBread leaves the label as it was.
 */
#include "battle/FarmManager.h"

#include <algorithm>

#include "battle/BattleManager.h"
#include "battle/Farmer.h"
#include "battle/FieldItem.h"
#include "foundation/RandomPick.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace vosk {

void FarmManager::Init(int initBread) {
    currentBread_ = initBread;
    for (auto& farmer : currentFarmers)
        if (Farmer* f = farmer.get()) {
            // Hidden before pooling: a farmer's work loop goes on only while its unit is active.
            f->gameObject()->SetActive(false);
            farmerPooler.Put(f);
        }
    currentFarmers.clear();
    ShowCount(std::to_string(currentBread_));
    if (isActiveAndEnabled()) breadRoutine_ = StartCoroutine(AutoProductBread());
}

void FarmManager::ChargeBread(int bread) {
    currentBread_ += bread;
    ShowCount(std::to_string(currentBread_));
}

bool FarmManager::UseBread(int bread) {
    // An exact amount is enough: 5 bread pays a cost of 5 and leaves 0.
    if (currentBread_ < bread) return false;
    currentBread_ -= bread;
    ShowCount(": " + std::to_string(currentBread_));
    return true;
}

bool FarmManager::IsFarmer(int id) const {
    return std::find(farmerIds.begin(), farmerIds.end(), id) != farmerIds.end();
}

bool FarmManager::CreateFarmer(const DeployData&) {
    return true;
}

void FarmManager::ShowCount(const std::string& text) {
    if (engine::Text* label = breadLabel.get()) label->SetText(text);
}

engine::Routine FarmManager::AutoProductBread() {
    float time = 0;
    float due = autoProductBreadInitTime;
    auto running = [] {
        return BattleManager::HasInstance() && BattleManager::Instance()->isStartGame;
    };
    while (running()) {
        co_await engine::WaitForFixedUpdate{};
        time += engine::Time::fixedDeltaTime();
        // A delay is rounded up to whole physics steps, and the excess is not carried over. With a
        // step of 0.5 and a delay of 1.8, the drop comes at the fourth step, at 2.0.
        if (time < due) continue;
        time = 0;
        due = RandomPick::RandomRange(autoProductBreadDelayMin, autoProductBreadDelayMax);
        // A template the pool cannot make drops nothing (the pool logs it); the drops go on.
        if (FieldItem* bread = BattleManager::Instance()->GetItem(breadPath)) {
            engine::Vector2 p = RandomPick::GetRandomPosition(autoBreadSpawnRange);
            // This world point is where the jump begins; the pickup then draws its own landing
            // point relative to it.
            bread->Init(engine::Vector3(p.x, p.y, 0));
        }
    }
}

ENGINE_COMPONENT(FarmManager, "FarmManager", ENGINE_FIELD(FarmManager, positions),
                 ENGINE_FIELD(FarmManager, breadLabel), ENGINE_FIELD(FarmManager, farmerIds),
                 ENGINE_FIELD(FarmManager, autoProductBreadInitTime),
                 ENGINE_FIELD(FarmManager, autoProductBreadDelayMin),
                 ENGINE_FIELD(FarmManager, autoProductBreadDelayMax),
                 ENGINE_FIELD(FarmManager, breadPath),
                 ENGINE_FIELD(FarmManager, autoBreadSpawnRange));

}  // namespace vosk
