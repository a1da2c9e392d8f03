/// Construction and production: starting and completing constructions and upgrades, workers and
/// survivors in the producing buildings, timed and factory runs, and produced resources going
/// into the stock, the hospital's beds and queue, and the building adverts' wait. Costs are spent
/// from the wallet; each operation names whether it saves.
#pragma once
#include <deque>
#include <vector>

#include "battle/Obstacle.h"
#include "game/BedData.h"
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

    // --- Hospital -------------------------------------------------------------------------------
    /// The beds, grown to the number open at the hospital's level (new beds free, time 0); the
    /// list never shrinks. No save.
    std::deque<BedData>& GetBedDatas();
    /// Lays the survivor into the first free open bed for `food`, or queues it for free when
    /// every bed is taken; true only when it got a bed. A survivor already in the hospital, or
    /// without a saved entry, is refused. Either way it leaves the deck. Saves, except on a food
    /// shortfall ("not_enough_resource" with "food"; nothing changes).
    bool HealCharacter(const Character::Data& data, int food);
    /// Takes the survivor out of the queue; nothing (and no save) without one.
    void RemoveHealWaitCharacter(const Character::Data* data);
    /// Ids in the occupied beds, bed order; the queue itself.
    std::vector<int> GetHealingCharacters() const;
    std::vector<int> GetHealWaitCharacters() const;
    /// Finishes the due beds (full hit points, back on the deck cell) and fills free beds from
    /// the queue, the bed used longest ago first. A queued survivor lies down when its bed
    /// freed, so a bed that finished unseen costs the next one no time. No save.
    void CheckBedState();
    /// CheckBedState, then every open popup refreshes.
    void UpdateBedState();
    /// Seconds until everybody in a bed and in the queue is healed; BuildingManager::kNoHealing
    /// when someone never will (no usable hospital row, or a queue with no bed).
    int GetHealTotalTime();
    /// The scheduling step: each wait time in order goes to the bed that frees first; the
    /// largest bed time at the end (0 without beds). Saturates at kNoHealing.
    static int GetHealTime(std::vector<int> bed, const std::vector<int>& wait);
    /// Pays the coins of the whole remaining time and heals every bed and the queue at once;
    /// nothing is healed when the coins are short. Saves either way.
    void CompleteHeal();
    /// After a rewarded advert: the advert's seconds off every occupied bed, then
    /// UpdateBedState. Saves.
    void FastHealing();

    // --- Building adverts -----------------------------------------------------------------------
    /// Seconds until a building or hospital advert may be shown again.
    int GetBuildingRewardRemainTime() const;
    void SetBuildingAdReawrdTime();
    /// Seconds between two building or hospital adverts (setting).
    int buildingRewardAdvertiseTerm = 600;

    /// The highest level an upgrade may reach in this version (setting).
    int buildingLevelLimit = 16;

private:
    RecordKeeper& records_;
    Wallet& wallet_;
    Promotions& promotions_;
    ViewSource<WorkerView> view_;
};

}  // namespace vosk
