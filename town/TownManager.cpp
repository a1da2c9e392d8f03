#include "town/TownManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void TownManager::UpdateCharacters() {}

void TownManager::PatrolCharacter(int) {}

BuildingObject* TownManager::GetBuildingObject(Building::Type) {
    return nullptr;
}

void TownManager::PausePan(bool pause) {
    panPaused = pause;
}

ENGINE_COMPONENT(TownManager, "TownManager");

}  // namespace vosk
