#include "game/CharacterManager.h"

#include "platform/core/ComponentType.h"
#include "town/TownManager.h"

namespace vosk {

void CharacterManager::SetData(GameData&, PlayerData&) {
    // The town shows the survivors the roster was fed with.
    if (TownManager::HasInstance()) TownManager::Instance()->UpdateCharacters();
}

void CharacterManager::CheckBuildingCharacters() {}

ENGINE_COMPONENT(CharacterManager, "CharacterManager");

}  // namespace vosk
