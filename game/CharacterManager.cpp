#include "game/CharacterManager.h"

#include "platform/ComponentType.h"

namespace vosk {

void CharacterManager::SetData(GameData&, PlayerData&) {}

ENGINE_COMPONENT(CharacterManager, "CharacterManager");

}  // namespace vosk
