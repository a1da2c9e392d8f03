#include "battle/DeployManager.h"

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/ComponentType.h"
#include "ui/PopupManager.h"

namespace vosk {

void DeployManager::UpdateCharacterDatas() {}

bool DeployManager::IsDeployCharacter(int) {
    return false;
}
void DeployManager::CharacterReplace(const Character::Data&) {}

bool DeployManager::isBattleAvailable() {
    int count = 0;
    if (const PlayerData* p = GameManager::Instance()->playerData.get())
        for (const auto& [key, cell] : p->currentDeck)
            if (cell.type == DeployType::CHARACTER && ++count >= battleNeedSurvivor) return true;
    PopupManager::Instance()->MessageDialogue(
        TextFormat::Format(TextManager::Get("not_enough_battle_survivor"), battleNeedSurvivor));
    return false;
}

ENGINE_COMPONENT(DeployManager, "DeployManager");

}  // namespace vosk
