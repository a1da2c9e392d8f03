/// Building records: kinds and states, the design rows of each kind and level, the saved state
/// of one building and the runtime view that joins them. The rules live in BuildingManager and
/// in the game manager.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/JsonRecord.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "town/Resource.h"
#include "town/fwd.h"

namespace vosk {

struct Building {
    /// Stored as its number; also indexes the town's per-kind arrays.
    enum class Type {
        NONE = 0,
        HQ = 1,
        FARM = 2,
        MINE = 3,
        SAWMILL = 4,
        WAREHOUSE = 5,
        HOSPITAL = 6,
        FACTORY = 7
    };
    /// There is no value 2.
    enum class State { NONE = 0, BUILDING = 1, COMPLETE = 3, PRODUCING = 4 };

    /// A colour of a building state (a town setting). In a template: {"state": 1, "color":
    /// "#RRGGBBAA"}.
    struct StateColor {
        State state = State::NONE;
        engine::Color color = engine::Color::white();
    };

    /// One row of "buildingDatas"; `id` equals `type`.
    struct ModelData {
        int id = 0;
        Type type = Type::NONE;
        Resource::Type productType = Resource::Type::NONE;
    };

    /// One level of one kind; rows are found by exact `level`.
    struct LevelData {
        int level = 0;
        int resourceWood = 0;
        int resourceIron = 0;
        int resourceFood = 0;
        int resourcePlasma = 0;  // repair kits
        int buildCharacter = 0;
        int buildTime = 0;
        int productTime = 0;
        int productAmount = 0;
        int productCharacter = 0;
        Type requireBuildingType = Type::NONE;
        int requireBuildingLevel = 0;
    };

    /// The warehouse's level rows with their storage caps.
    struct StorageLevelData : LevelData {
        int storage_wood = 0;
        int storage_iron = 0;
        int storage_food = 0;
        int storage_mechanic = 0;
        int storage_hp_kit = 0;
        int storage_mechanic_kit = 0;
        int storage_hp_pack = 0;
        int storage_repair_pack = 0;
    };

    /// Saved state of one building, under its id in PlayerData::buildingDatas.
    struct CurrentData {
        int id = 0;
        State state = State::NONE;
        std::vector<int> workCharacters;
        int workerCount = 0;
        int64_t startTime = 0;
        int64_t finishTime = 0;
        int amount = 0;
        int level = 0;  // already the target level while BUILDING
        float remainProduct = 0;
    };

    /// The runtime view of one building, made by the registry. `currentData` is the very entry
    /// stored in PlayerData::buildingDatas, or, before the first construction, a fresh entry owned
    /// by the view until the game manager stores it (and repoints the view at the stored one).
    struct Data {
        int id = 0;
        CurrentData* currentData = nullptr;
        ModelData modelData;
        /// The rows of `level` and `level + 1`; none where the table has no such row.
        std::optional<LevelData> currentLevelData;
        std::optional<LevelData> nextLevelData;
        engine::Ref<BuildingObject> obj;
        /// Holds the fresh entry while it is not in the player record.
        std::shared_ptr<CurrentData> unsaved;

        Data() = default;
        /// A view of `entry`, a saved entry; nullptr makes a fresh empty one.
        Data(const ModelData& model, CurrentData* entry) : id(model.id), modelData(model) {
            if (!entry) {
                unsaved = std::make_shared<CurrentData>();
                unsaved->id = model.id;
                entry = unsaved.get();
            }
            currentData = entry;
        }
        /// The level whose rules apply: the saved level, minus 1 while a construction runs.
        int UsableLevel() const {
            if (!currentData) return 0;
            return currentData->state == State::BUILDING ? currentData->level - 1
                                                         : currentData->level;
        }
    };

    struct ResourceLimit {
        Resource::Type type = Resource::Type::NONE;
        int limit = 0;
    };
    /// The registry's storage caps for one warehouse level.
    struct WareHouseData {
        int level = 0;
        int resource = 0;
        int mechanic = 0;
        std::vector<ResourceLimit> resourceLimit;
    };
};

template <>
struct EnumMembers<Building::Type> {
    using T = Building::Type;
    static constexpr T values[] = {T::NONE,    T::HQ,        T::FARM,     T::MINE,
                                   T::SAWMILL, T::WAREHOUSE, T::HOSPITAL, T::FACTORY};
};
template <>
struct EnumMembers<Building::State> {
    using T = Building::State;
    static constexpr T values[] = {T::NONE, T::BUILDING, T::COMPLETE, T::PRODUCING};
};

VOSK_JSON_RECORD(Building::ModelData, id, type, productType)
VOSK_JSON_RECORD(Building::LevelData, level, resourceWood, resourceIron, resourceFood,
                 resourcePlasma, buildCharacter, buildTime, productTime, productAmount,
                 productCharacter, requireBuildingType, requireBuildingLevel)
VOSK_JSON_RECORD(Building::StorageLevelData, level, resourceWood, resourceIron, resourceFood,
                 resourcePlasma, buildCharacter, buildTime, productTime, productAmount,
                 productCharacter, requireBuildingType, requireBuildingLevel, storage_wood,
                 storage_iron, storage_food, storage_mechanic, storage_hp_kit, storage_mechanic_kit,
                 storage_hp_pack, storage_repair_pack)
VOSK_JSON_RECORD(Building::CurrentData, id, state, workCharacters, workerCount, startTime,
                 finishTime, amount, level, remainProduct)
VOSK_JSON_RECORD(Building::ResourceLimit, type, limit)
VOSK_JSON_RECORD(Building::WareHouseData, level, resource, mechanic, resourceLimit)

}  // namespace vosk
