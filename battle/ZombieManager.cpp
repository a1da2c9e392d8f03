#include "battle/ZombieManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void ZombieManager::SpawnZombie(const std::string&, engine::Vector3, FaceDirection) {}

// STAND-IN until waves lands.
void ZombieManager::Init() {}

ENGINE_COMPONENT(ZombieManager, "ZombieManager");

}  // namespace vosk
