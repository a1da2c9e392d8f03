#include "game/CharacterManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void CharacterManager::SetData(GameData&, PlayerData&) {}

void CharacterManager::CheckBuildingCharacters() {}

ENGINE_COMPONENT(CharacterManager, "CharacterManager");

}  // namespace vosk
