/// The building registry of the town: buildings by kind, storage caps and prices.
#pragma once
#include <vector>

#include "foundation/Singleton.h"
#include "town/Building.h"

namespace vosk {

struct GameData;
struct PlayerData;

// Stand-in until the building rules are built: registers no building.
class BuildingManager : public Singleton<BuildingManager> {
public:
    /// Takes the warehouse rows (storage caps per level) when the design data load.
    virtual void SetWarehouseData(const std::vector<Building::StorageLevelData>& storageLevelDatas);
    /// Rebuilds the kind-to-building map from the design tables and the saved buildings.
    virtual void SetData(GameData& gameData, PlayerData& playerData);
    virtual void UpdateBuildings();
};

}  // namespace vosk
