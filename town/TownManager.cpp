#include "town/TownManager.h"

#include "platform/ComponentType.h"

namespace vosk {

void TownManager::UpdateCharacters() {}

ENGINE_COMPONENT(TownManager, "TownManager");

}  // namespace vosk
