#include "modes/ExploreZombieManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void ExploreZombieManager::SpawnZombie(const std::string&, engine::Vector3, FaceDirection) {}

ENGINE_COMPONENT(ExploreZombieManager, "ExploreZombieManager");

}  // namespace vosk
