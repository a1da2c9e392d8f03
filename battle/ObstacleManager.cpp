#include "battle/ObstacleManager.h"

#include "battle/DeployManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

void ObstacleManager::SetModelData(const std::vector<Obstacle::ModelData>& datas) {
    models_ = datas;
}
const Obstacle::ModelData* ObstacleManager::GetModelData(int id) {
    for (const auto& m : models_)
        if (m.id == id) return &m;
    return nullptr;
}

// --- STAND-IN until mech lands ------------------------------------------------------------------

Obstacle::CurrentData* ObstacleManager::GetCurrentData(int id) {
    PlayerData* p = GameManager::HasInstance() ? GameManager::Instance()->GetPlayerData() : nullptr;
    if (!p) return nullptr;
    for (auto& owned : p->obstacleDatas)
        if (owned.id == id) return &owned;
    return nullptr;
}

Character* ObstacleManager::GetObstacle(const std::string&) {
    return nullptr;
}

void ObstacleManager::PutObstacle(Character* unit) {
    if (engine::IsAlive(unit)) unit->gameObject()->SetActive(false);
}

void ObstacleManager::RemoveDeploy(Character* unit) {
    if (!engine::IsAlive(unit)) return;
    if (unit->obstacleData) unit->obstacleData->deploy.clear();
    PutObstacle(unit);
}

void ObstacleManager::UpdateData(const Character::Data& data) {
    if (Obstacle::CurrentData* owned = GetCurrentData(data.id); owned && data.obstacleData)
        owned->currentHp = data.obstacleData->currentHp;
}

std::vector<Obstacle::ModelData> ObstacleManager::GetResearchedDatas(Obstacle::Type) {
    return {};
}

std::vector<Obstacle::CurrentData*> ObstacleManager::GetDeployAvailableDatas() {
    std::vector<Obstacle::CurrentData*> list;
    PlayerData* p = GameManager::HasInstance() ? GameManager::Instance()->GetPlayerData() : nullptr;
    if (!p) return list;
    DeployManager* grid = DeployManager::HasInstance() ? DeployManager::Instance() : nullptr;
    for (auto& owned : p->obstacleDatas) {
        if (owned.currentHp <= 0) continue;
        if (grid && grid->IsDeploy(owned.deploy, DeployType::MECHANIC, owned.id)) continue;
        list.push_back(&owned);
    }
    return list;
}

std::vector<engine::SpritePtr> ObstacleManager::GetAnimationSprites(const std::string&) {
    return {};
}

void ObstacleManager::SetCurrentData(std::deque<Obstacle::CurrentData>&) {}

void ObstacleManager::ClearDestroyed() {}

void ObstacleManager::Repair() {}

ENGINE_COMPONENT(ObstacleManager, "ObstacleManager");

}  // namespace vosk
