/*
 * Adds money to a running total only while a battle manager exists and its game has started;
 * amounts arriving at other times are dropped.
 */
#include "battle/TownBreadManager.h"

#include "battle/BattleManager.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Text.h"

namespace vosk {

void TownBreadManager::ChargeMoney(int money) {
    if (BattleManager::HasInstance() && BattleManager::Instance()->isStartGame)
        currentMoney += money;
}

ENGINE_COMPONENT(TownBreadManager, "TownBreadManager", ENGINE_FIELD(TownBreadManager, currentMoney),
                 ENGINE_FIELD(TownBreadManager, moneyCurrentLabel));

}  // namespace vosk
