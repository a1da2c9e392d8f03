#include "town/BuildingManager.h"

#include "platform/ComponentType.h"

namespace vosk {

void BuildingManager::SetWarehouseData(const std::vector<Building::StorageLevelData>&) {}

void BuildingManager::SetData(GameData&, PlayerData&) {}

void BuildingManager::UpdateBuildings() {}

ENGINE_COMPONENT(BuildingManager, "BuildingManager");

}  // namespace vosk
