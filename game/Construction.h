/// Construction and production: starting and completing constructions and upgrades, workers and
/// survivors in the producing buildings, timed and factory runs, and produced resources going
/// into the stock. Costs are spent from the wallet; each operation names whether it saves.
#pragma once
#include <vector>

#include "battle/Obstacle.h"
#include "game/WorkerView.h"
#include "platform/core/Object.h"
#include "town/Building.h"
#include "town/ProductTimeList.h"
#include "town/Resource.h"
#include "units/Character.h"

namespace vosk {

class Promotions;
class RecordKeeper;
class Wallet;

class Construction {
public:
    Construction(RecordKeeper& records, Wallet& wallet, Promotions& promotions,
                 ViewSource<WorkerView> view)
        : records_(records), wallet_(wallet), promotions_(promotions), view_(std::move(view)) {}

    /// Starts a construction or upgrade to the next level. Every cost is checked before any is
    /// spent: false with nothing spent when one is short, or past buildingLevelLimit
    /// ("need_update"). Saves.
    bool Build(Building::Data& data);
    /// The same with survivors as builders (no level limit, no worker count).
    bool Build(Building::Data& data, const std::vector<Character::Data>& buildCharacters);
    /// After the registry marked the construction complete: frees the builders, reports the
    /// quest and saves.
    void CompleteBuild(Building::Data& data);

    /// One worker more in a farm, mine or sawmill; no save.
    void Produce(Building::Data& building);
    /// One worker less; nothing without a building, record or worker; no save.
    void RemoveProduce(Building::Data* building);
    /// A survivor starts producing in the building; no save.
    void Produce(Building::Data& building, const Character::Data& character);
    void RemoveProduce(Building::Data* building, const Character::Data* character);

    /// A timed run of `timeData`; nothing is paid. Saves.
    bool Produce(Building::Data& data, const std::vector<Character::Data>& produceCharacters,
                 const ProductTimeList::Data& timeData);
    /// The factory's production of a mechanic model; false with nothing spent when a cost is
    /// short. Saves.
    bool Produce(Building::Data& buildingData, const Obstacle::ModelData& obstacleData);
    bool Produce(Building::Data& buildingData, const Obstacle::ModelData& obstacleData,
                 const std::vector<Character::Data>& produceCharacters);
    /// After the registry marked the run complete: quest progress, research, save.
    void CompleteProduce(Building::Data& data);

    /// Produced units into the stock up to the cap; all counted in the cumulative totals.
    void ProductResource(Resource::Type type, int amount);
    /// Puts a survivor back on its remembered deck cell when that cell is empty; no save.
    void ReturnDeployCharacter(const Character::Data& data);
    /// STAND-IN: settles nothing until the hospital rules are built.
    void UpdateBedState();
    /// STAND-IN: nobody heals until the hospital rules are built, so no time is left.
    int GetHealTotalTime() const { return 0; }
    /// STAND-IN: settles nothing until the hospital rules are built.
    void CheckBedState() {}

    /// The highest level an upgrade may reach in this version (setting).
    int buildingLevelLimit = 16;

private:
    RecordKeeper& records_;
    Wallet& wallet_;
    Promotions& promotions_;
    ViewSource<WorkerView> view_;
};

}  // namespace vosk
