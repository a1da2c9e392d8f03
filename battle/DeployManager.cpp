#include "battle/DeployManager.h"

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/ComponentType.h"

namespace vosk {

void DeployManager::UpdateCharacterDatas() {}

bool DeployManager::IsDeployCharacter(int) {
    return false;
}
void DeployManager::CharacterReplace(const Character::Data&) {}

// STAND-IN until deploy lands.
bool DeployManager::IsDeploy(const std::string& key, DeployType type, int id) {
    if (!GameManager::HasInstance()) return false;
    const PlayerData* p = GameManager::Instance()->GetPlayerData();
    if (!p) return false;
    auto it = p->currentDeck.find(key);
    return it != p->currentDeck.end() && it->second.type == type && it->second.deployId == id;
}
std::vector<Character*> DeployManager::GetMechanics() {
    return {};
}
std::vector<Character*> DeployManager::GetCharacters() {
    return {};
}
bool DeployManager::AutoRepair() {
    return false;
}
bool DeployManager::AutoHeal() {
    return false;
}

ENGINE_COMPONENT(DeployManager, "DeployManager");

}  // namespace vosk
