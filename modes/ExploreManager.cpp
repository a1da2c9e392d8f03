#include "modes/ExploreManager.h"

#include "platform/ComponentType.h"

namespace vosk {

void ExploreManager::UpdateCurrentCharacters() {}

ENGINE_COMPONENT(ExploreManager, "ExploreManager");

}  // namespace vosk
