#include "town/TownManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void TownManager::UpdateCharacters() {}

void TownManager::PatrolCharacter(int) {}

BuildingObject* TownManager::GetBuildingObject(Building::Type) {
    return nullptr;
}

ENGINE_COMPONENT(TownManager, "TownManager");

}  // namespace vosk
