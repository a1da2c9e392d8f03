/*
 * Answers both questions from the managers' current state and changes nothing, so paying and
 * levelling stay with the caller.
 */
#include "town/UpgradeRules.h"

#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "town/BuildingManager.h"

namespace vosk::UpgradeRules {

bool CanLevelup(const Character::CurrentData* c, int hqLevel) {
    if (!c || c->level <= 0) return false;
    const auto& costs = CharacterManager::Instance()->levelupCosts;
    // With 30 cost entries, level 29 may still rise and level 30 may not. At `hqLevel` 5 a level 5
    // survivor passes and a level 6 one fails.
    return c->level < static_cast<int>(costs.size()) && c->level <= hqLevel && c->itemATK > 0 &&
           c->itemHP > 0 && c->itemCRI > 0;
}

bool CanBuild(const Building::Data& data) {
    // The top level has no next row, and everything below reads it.
    if (!data.nextLevelData) return false;
    using RT = Resource::Type;
    const Building::LevelData& next = *data.nextLevelData;
    GameManager* gm = GameManager::Instance();
    return gm->CheckResource(RT::IRON, next.resourceIron) &&
           gm->CheckResource(RT::WOOD, next.resourceWood) &&
           gm->CheckResource(RT::FOOD, next.resourceFood) &&
           gm->CheckResource(RT::REPAIR_KIT, next.resourcePlasma) &&
           gm->GetRestWorkerCount() >= next.buildCharacter &&
           BuildingManager::Instance()->IsBuildingLevel(next.requireBuildingType,
                                                        next.requireBuildingLevel);
}

}  // namespace vosk::UpgradeRules
