#include "town/TownManager.h"

#include <algorithm>

#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "ui/GameUIManager.h"

namespace vosk {

void TownManager::Start() {
    if (!GameManager::HasInstance()) return;
    if (GameUIManager* hud = GameManager::Instance()->gameUIManager.get()) {
        hud->ShowTownUI(Camera::TOWN);
        hud->UpdateWorkers();
    }
}

void TownManager::UpdateCharacters() {}

void TownManager::PatrolCharacter(int) {}

BuildingObject* TownManager::GetBuildingObject(Building::Type) {
    return nullptr;
}

int TownManager::GetDefaultWorkerRestCount() {
    if (!GameManager::HasInstance()) return 0;
    GameManager* gm = GameManager::Instance();
    int busy = gm->GetTotalWorkerCount() - gm->GetRestWorkerCount();
    return std::max(0, gm->GetDefaultWorkerCount() - busy);
}

int TownManager::GetExtendWorkerRestCount() {
    if (!GameManager::HasInstance()) return 0;
    return std::max(0, GameManager::Instance()->GetRestWorkerCount() - GetDefaultWorkerRestCount());
}

void TownManager::CloseBuildingIndicator() {}

ENGINE_COMPONENT(TownManager, "TownManager");

}  // namespace vosk
