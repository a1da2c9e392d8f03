#include "battle/BattleManager.h"

#include "foundation/Util.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace vosk {

void BattleManager::PauseGame() {
    pausedTimeScale_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
}

void BattleManager::ResumeGame() {
    engine::Time::SetTimeScale(pausedTimeScale_);
}

FieldItem* BattleManager::GetItem(const std::string& path) {
    engine::Transform* parent = battleTransform ? &battleTransform->transform() : nullptr;
    FieldItem* item = itemPooler.Get(path, parent);
    if (!item) Util::Log("GetItem Exception " + path + "//e : no pickup template");
    return item;
}

// STAND-IN until flow lands.
void BattleManager::InitTownBarricade() {}

ENGINE_COMPONENT(BattleManager, "BattleManager", ENGINE_FIELD(BattleManager, isStartGame),
                 ENGINE_FIELD(BattleManager, battleTransform),
                 ENGINE_FIELD(BattleManager, playerMovingBoundary),
                 ENGINE_FIELD(BattleManager, zombieManager));

}  // namespace vosk
