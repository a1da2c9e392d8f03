#include "battle/ObstacleManager.h"

#include "platform/ComponentType.h"

namespace vosk {

void ObstacleManager::SetModelData(const std::vector<Obstacle::ModelData>&) {}

void ObstacleManager::SetCurrentData(std::deque<Obstacle::CurrentData>&) {}

void ObstacleManager::ClearDestroyed() {}

void ObstacleManager::Repair() {}

ENGINE_COMPONENT(ObstacleManager, "ObstacleManager");

}  // namespace vosk
