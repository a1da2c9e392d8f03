#include "battle/BattleManager.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"

namespace vosk {

void BattleManager::PauseGame() {
    pausedTimeScale_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
}

void BattleManager::ResumeGame() {
    engine::Time::SetTimeScale(pausedTimeScale_);
}

ENGINE_COMPONENT(BattleManager, "BattleManager", ENGINE_FIELD(BattleManager, isStartGame),
                 ENGINE_FIELD(BattleManager, battleTransform));

}  // namespace vosk
