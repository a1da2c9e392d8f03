/// The building registry of the town: one view per building kind, level rows, upgrade gates,
/// storage caps by the warehouse's usable level, the coin price of a remaining time, finishing
/// work early, hospital beds and heal times. Main thread only.
///
/// The views point at the entries of PlayerData::buildingDatas (see Building::Data), so changes
/// through either are seen by both. Views live until the next SetData; pointers returned by the
/// lookups are valid until then.
///
/// Sections: building up the registry / lookups / upgrade rules / starting work / finishing
/// work / storage caps / hospital / settings.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/Obstacle.h"
#include "foundation/Singleton.h"
#include "game/fwd.h"
#include "platform/render/Sprite.h"
#include "town/Building.h"
#include "town/ProductTimeList.h"
#include "units/Character.h"

namespace vosk {

class BuildingManager : public Singleton<BuildingManager> {
public:
    // --- Building up the registry -------------------------------------------------------------
    /// Fills the warehouse entries' per-type caps from the design rows (once, at data load).
    /// Every level from 0 to the level limit must have an entry: a missing one is reported and
    /// made from its nearest lower neighbour, so an unbuilt or half-configured warehouse never
    /// falls back to the top caps.
    virtual void SetWarehouseData(const std::vector<Building::StorageLevelData>& storageLevelDatas);
    /// Rebuilds every view from the design rows and the saved entries.
    virtual void SetData(GameData& gameData, PlayerData& playerData);
    /// Every view's building object refreshes from its record.
    virtual void UpdateBuildings();

    // --- Lookups ------------------------------------------------------------------------------
    Building::Data* GetData(Building::Type type);
    /// The row of exactly `level` in the kind's table; nullptr when there is none.
    const Building::LevelData* GetLevelData(Building::Type type, int level) const;
    /// The kind's whole table; empty for NONE or an unknown kind.
    std::vector<const Building::LevelData*> GetLevelList(Building::Type type) const;
    /// True for NONE; false for a kind not registered; else usable level >= `level`.
    bool IsBuildingLevel(Building::Type type, int level);
    std::string GetName(Building::Type type) const;
    std::string GetDesc(Building::Type type) const;
    std::string GetIndicatorName(Building::Type type) const;
    engine::SpritePtr GetBuildingSprite(Building::Type type, bool building) const;
    engine::SpritePtr GetBuildingPopupSprite(Building::Type type) const;
    std::vector<Building::Data*> GetUpgradingBuildings();
    std::vector<Building::Data*> GetProducingBuildings();
    /// The first building (HQ excluded) that keeps the HQ from being upgraded; nullptr if none.
    Building::Data* GetNeedUpgradeBuilding();

    // --- Upgrade rules --------------------------------------------------------------------------
    /// Whether a building at `currentLevel` may be raised: only below an idle HQ's level. Without
    /// an HQ row the "need_hq_building" message shows and the answer is false.
    bool UpgradeAvailable(int currentLevel);
    /// Every other building has reached the HQ's level and none is under construction.
    bool HqUpgradeAvialable();

    // --- Starting work (the rules are the game manager's; refreshed only on success) -----------
    bool StartBuilding(Building::Data& data);
    bool StartBuilding(Building::Data& data, const std::vector<Character::Data>& buildCharacters);
    bool StartProduce(Building::Data& data, const std::vector<Character::Data>& produceCharacters,
                      const ProductTimeList::Data& timeData);
    bool StartProduceObstacle(Building::Data& buildingData,
                              const Obstacle::ModelData& obstacleData);
    bool StartProduceObstacle(Building::Data& buildingData, const Obstacle::ModelData& obstacleData,
                              const std::vector<Character::Data>& produceCharacters);

    // --- Finishing work -------------------------------------------------------------------------
    /// Only a due construction (game clock at or past finishTime) completes; else nothing.
    void CompleteBuild(Building::Data& data);
    /// Only a due production run completes; else nothing.
    void CompleteProduce(Building::Data& data);
    /// Coins that finish `time` seconds at once: free up to freeCompleteTime, then
    /// coinCompleteCost for every started coinCompleteTime.
    int GetCoinCompleteCost(int64_t time) const;
    /// Pays the price of the remaining time and finishes now; false (nothing changed) when the
    /// coins are short.
    bool CoinComplete(Building::Data& data);
    /// After a rewarded advert: advertiseFastTime off the finish time, finishing when due.
    void FastProcessing(Building::Data& data);
    int GetAdvertiseFastTime() const { return advertiseFastTime; }

    // --- Storage caps ---------------------------------------------------------------------------
    int MaxResource(Resource::Type type) const;
    int MaxMechanic() const;

    // --- Hospital -------------------------------------------------------------------------------
    /// Beds open at the hospital's saved level (already the target level during an upgrade).
    int GetBedAmount();
    int GetTotalBedAmount() const;
    /// The lowest hospital level at which bed `idx` opens; -1 when none does.
    int GetBedSlotLevel(int idx) const;
    int GetBedUseFood(int idx) const;
    int GetWaitSlotAmount() const { return bedWaitSlots; }
    /// The heal time of a hospital that heals nobody: no hospital, or no usable level row.
    static constexpr int kNoHealing = INT32_MAX;
    /// Seconds to heal fully at the hospital's current level; 0 for a survivor at full hit
    /// points, kNoHealing when the hospital has no usable row for its level (nothing heals then).
    int GetHealTotalTime(const Character::Data& data);
    /// Seconds left for a survivor who lay down at `startTime`; 0 or less when healed,
    /// kNoHealing when nothing heals.
    int GetHealRemainTime(const Character::Data& data, int64_t startTime);

    // --- Settings (scene values) ----------------------------------------------------------------
    std::vector<engine::SpritePtr> buildingSprite;
    std::vector<engine::SpritePtr> buildingPrepareSprite;
    std::vector<engine::SpritePtr> buildingPopupSprite;
    int freeCompleteTime = 60;
    int coinCompleteTime = 60;
    int coinCompleteCost = 1;
    int advertiseFastTime = 600;
    std::vector<int> bedSlots;
    std::vector<int> bedUseFoods;
    int bedWaitSlots = 0;
    std::vector<Building::WareHouseData> warehouseDatas;

    static constexpr const char* kNameFormat = "building_{0}_name";
    static constexpr const char* kDescFormat = "building_{0}_desc";
    static constexpr const char* kIndicatorNameFormat = "indicator_name_{0}";

private:
    const std::vector<Building::LevelData>* Table(Building::Type type) const;
    /// Recomputes the current and next level rows of a view from its saved level.
    void SetLevelRows(Building::Data& data) const;
    void Refresh(Building::Data& data);
    /// The warehouse entry whose caps apply now; `exact` tells whether its level matched.
    const Building::WareHouseData* WarehouseEntry(bool& exact) const;

    std::map<Building::Type, Building::Data> buildingDatas;
    std::vector<Building::Type> order_;  // design-row order
    /// The design tables given to SetData (loaded once, alive for the run).
    const GameData* gameData_ = nullptr;
};

}  // namespace vosk
