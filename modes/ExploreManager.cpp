#include "modes/ExploreManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void ExploreManager::UpdateCurrentCharacters() {}

ENGINE_COMPONENT(ExploreManager, "ExploreManager");

}  // namespace vosk
