#include "battle/ObstacleManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void ObstacleManager::SetModelData(const std::vector<Obstacle::ModelData>& datas) {
    models_ = datas;
}
const Obstacle::ModelData* ObstacleManager::GetModelData(int id) {
    for (const auto& m : models_)
        if (m.id == id) return &m;
    return nullptr;
}

void ObstacleManager::SetCurrentData(std::deque<Obstacle::CurrentData>&) {}

void ObstacleManager::ClearDestroyed() {}

void ObstacleManager::Repair() {}

ENGINE_COMPONENT(ObstacleManager, "ObstacleManager");

}  // namespace vosk
