#include "battle/DeployManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void DeployManager::UpdateCharacterDatas() {}

bool DeployManager::IsDeployCharacter(int) {
    return false;
}
void DeployManager::CharacterReplace(const Character::Data&) {}

ENGINE_COMPONENT(DeployManager, "DeployManager");

}  // namespace vosk
