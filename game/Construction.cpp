// Sections: helpers / construction / workers and survivors in producing buildings / timed and
// factory runs / produced resources / deck and hospital.
#include "game/Construction.h"

#include <algorithm>
#include <map>

#include "battle/DeployManager.h"
#include "battle/ObstacleManager.h"
#include "foundation/GameClock.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/PlayerData.h"
#include "game/Promotions.h"
#include "game/QuestManager.h"
#include "game/RecordKeeper.h"
#include "game/TutorialManager.h"
#include "game/Wallet.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "services/FBANManager.h"
#include "town/BuildingManager.h"
#include "town/BuildingObject.h"
#include "town/PopupBuildingHospital.h"
#include "town/TownManager.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

// --- Helpers ----------------------------------------------------------------------------------

using RT = Resource::Type;

/// While the tutorial runs every construction and run lasts this long.
constexpr int64_t kTutorialSeconds = 2;

// Asks for an instance first, so StartTimed also works where no tutorial manager exists; the
// answer is then false and the normal duration applies.
bool TutorialRuns() {
    return TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial;
}

/// Whether UseResource would take `amount`: the entry must exist, even for 0.
bool CanSpend(const PlayerData& p, RT type, int amount) {
    // Looks up without creating an entry. Since BuildCosts lists wood and iron even at 0, a player
    // record with no WOOD entry fails the check for a level that costs no wood.
    auto it = p.hasResources.find(type);
    return it != p.hasResources.end() && it->second >= amount;
}

// One line of a price. SpendAll checks each line against the full stock on its own, so a type
// should appear once per list: two lines of 60 wood would both pass against a stock of 100, and
// the second spend would then come up short.
struct Cost {
    RT type;
    int amount;
};

/// Checks every cost before spending any, so a short one leaves the stock as it was.
bool SpendAll(Wallet& wallet, const PlayerData& p, const std::vector<Cost>& costs) {
    for (const auto& c : costs)
        if (!CanSpend(p, c.type, c.amount)) return false;
    // A line of 0 takes part in the check but is not sent to the wallet. With wood 0 and iron 50,
    // both entries must exist, yet a single spend takes place.
    for (const auto& c : costs)
        if (c.amount > 0 && !wallet.UseResource(c.type, c.amount))
            return false;  // cannot happen after the check
    return true;
}

/// The construction costs of a level row, in spending order; food and kits only when due.
std::vector<Cost> BuildCosts(const Building::LevelData& row) {
    std::vector<Cost> costs{{RT::WOOD, row.resourceWood}, {RT::IRON, row.resourceIron}};
    if (row.resourceFood > 0) costs.push_back({RT::FOOD, row.resourceFood});
    if (row.resourcePlasma > 0) costs.push_back({RT::REPAIR_KIT, row.resourcePlasma});
    return costs;
}

/// The factory's costs; a cost of 0 needs no stock.
std::vector<Cost> FactoryCosts(const Obstacle::ModelData& m, bool withFood) {
    std::vector<Cost> costs;
    if (m.resourceWood > 0) costs.push_back({RT::WOOD, m.resourceWood});
    if (m.resourceIron > 0) costs.push_back({RT::IRON, m.resourceIron});
    // Food depends on the caller: the factory run staffed by workers passes true and pays it,
    // while the run staffed by survivors passes false.
    if (withFood && m.resourceFood > 0) costs.push_back({RT::FOOD, m.resourceFood});
    return costs;
}

/// Stores the view's entry in the player record and points the view at the stored entry.
void StoreRecord(PlayerData& p, Building::Data& data) {
    // Indexing creates the entry when the id is new. If the view already points at that entry
    // there is nothing to copy. Otherwise the order is copy, repoint, then reset, because
    // currentData may still point at what `unsaved` holds. For the same reason, a reference taken
    // from currentData before this call should not be used after it.
    Building::CurrentData& stored = p.buildingDatas[data.id];
    if (&stored != data.currentData) {
        stored = *data.currentData;
        data.currentData = &stored;
        data.unsaved.reset();
    }
}

/// A survivor put to work leaves every deck cell that holds him.
void TakeOffDeck(PlayerData& p, int characterId) {
    // Clears the cell's type and leaves the cell itself and the survivor's own `deploy` key in
    // place. ReturnDeployCharacter relies on both: it finds the cell through that key and fills it
    // if the type is still NONE.
    for (auto& [key, cell] : p.currentDeck)
        if (cell.type == DeployType::CHARACTER && cell.deployId == characterId)
            cell.type = DeployType::NONE;
}

// Passes the amounts to the view for display; the wallet has already been charged by SpendAll when
// this runs. Without a view it does nothing, and without a town object the target is null.
void FlyCosts(WorkerView* hud, Building::Data& data, int wood, int iron, int food) {
    if (!hud) return;
    engine::Transform* target = data.obj ? &data.obj->transform() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    hud->UseResource(RT::WOOD, wood, target, camera);
    hud->UseResource(RT::IRON, iron, target, camera);
    hud->UseResource(RT::FOOD, food, target, camera);
}

void ShowNotice(const std::string& text) {
    PopupManager::Instance()->MessageDialogue(text);
}

// Writes both sides of the link: the survivor's `working` holds the building id and the building's
// list holds the survivor id. Ids are appended without clearing the list or looking for
// duplicates, so the caller passes survivors who are not in it yet. Entries without a saved record
// are skipped.
void StartWork(PlayerData& p, Building::Data& data, const std::vector<Character::Data>& survivors) {
    for (const auto& s : survivors) {
        if (!s.currentData) continue;
        s.currentData->working = data.id;
        data.currentData->workCharacters.push_back(s.id);
        TakeOffDeck(p, s.id);
    }
}

// A construction or run that starts now and takes `seconds` (the tutorial's short time while it
// runs).
Building::CurrentData& StartTimed(Building::CurrentData& c, Building::State state,
                                  int64_t seconds) {
    // The clock is read once and the finish is derived from the stored start, so the two differ by
    // exactly the duration. A start at 1000 with 300 seconds finishes at 1300, or at 1002 during
    // the tutorial.
    c.startTime = GameClock::CurrentTime();
    c.state = state;
    c.finishTime = c.startTime + (TutorialRuns() ? kTutorialSeconds : seconds);
    return c;
}

// The record of a construction that starts now: the target level and its finish time.
Building::CurrentData& StartConstruction(Building::CurrentData& c,
                                         const Building::LevelData& next) {
    // The target level is written at the start, not at the end. While the state is BUILDING, the
    // record therefore already shows the level under construction, and CompleteBuild reports it
    // without raising it.
    StartTimed(c, Building::State::BUILDING, next.buildTime);
    c.level = next.level;
    return c;
}

}  // namespace

// --- Construction -----------------------------------------------------------------------------

bool Construction::Build(Building::Data& data) {
    PlayerData* p = records_.playerData().get();
    if (!p || !data.currentData) {
        engine::Debug::LogError("GameManager.Build: no player record or building record");
        return false;
    }
    // No next row: the building is at the top of its table in this version.
    if (!data.nextLevelData || data.nextLevelData->level > buildingLevelLimit) {
        ShowNotice(TextManager::Instance()->Get("need_update"));
        return false;
    }
    // A copy of the row, so the price, the display and the new record all use the same numbers
    // whatever happens to the view's pointer in the calls below.
    const Building::LevelData next = *data.nextLevelData;
    // The last step that can refuse. Everything after it runs through to the save, so a new
    // condition for refusing belongs above this line, before resources are gone.
    if (!SpendAll(wallet_, *p, BuildCosts(next))) return false;
    FlyCosts(view_(), data, next.resourceWood, next.resourceIron, next.resourceFood);

    Building::CurrentData& c = StartConstruction(*data.currentData, next);
    // Replaces the count instead of adding to it: workers who were producing here are no longer
    // counted, and the building now holds the builders its level row asks for.
    c.workerCount = next.buildCharacter;
    // Must come before SaveGame. A building new to the player has its record outside buildingDatas
    // until this call, and the save would not include it.
    StoreRecord(*p, data);

    if (WorkerView* view = view_()) view->UpdateWorkers();
    records_.SaveGame();
    FBANManager::Instance()->Build(data);
    return true;
}

bool Construction::Build(Building::Data& data,
                         const std::vector<Character::Data>& buildCharacters) {
    PlayerData* p = records_.playerData().get();
    if (!p || !data.currentData || !data.nextLevelData) {
        engine::Debug::LogError(
            "GameManager.Build: no player record, building record or next level");
        return false;
    }
    const Building::LevelData next = *data.nextLevelData;
    if (!SpendAll(wallet_, *p, BuildCosts(next))) return false;

    // Survivors producing here stop before the builders move in.
    std::vector<int> producing = data.currentData->workCharacters;
    // Walks a copy of the list, because RemoveProduce erases from workCharacters and would
    // invalidate the iterators of a loop over the original.
    for (int id : producing) {
        auto it = p->characterDatas.find(id);
        if (it == p->characterDatas.end()) continue;
        // A minimal view with just the id and the saved record, the two members RemoveProduce
        // itself reads; the other members keep their defaults.
        Character::Data view;
        view.id = id;
        view.currentData = &it->second;
        RemoveProduce(&data, &view);
    }
    FlyCosts(view_(), data, next.resourceWood, next.resourceIron, next.resourceFood);

    // Has to follow the loop above. RemoveProduce sets the state to COMPLETE when the last
    // survivor leaves, which would overwrite BUILDING if the construction had been started first.
    Building::CurrentData& c = StartConstruction(*data.currentData, next);
    for (const auto& s : buildCharacters) {
        if (!s.currentData) continue;
        // Builders are marked in `building`, producers in `working`. CompleteBuild searches for
        // the first mark to find whom to release, so a builder without it would not be freed
        // there.
        s.currentData->building = data.id;
        c.workCharacters.push_back(s.id);
        TakeOffDeck(*p, s.id);
    }
    StoreRecord(*p, data);

    if (WorkerView* view = view_()) view->UpdateWorkers();
    records_.SaveGame();
    FBANManager::Instance()->Build(data);
    return true;
}

void Construction::CompleteBuild(Building::Data& data) {
    PlayerData* p = records_.playerData().get();
    if (!p || !data.currentData) return;
    for (auto& [id, survivor] : p->characterDatas) {
        // Builders are found through their own mark, not through the building's list, so a
        // survivor who carries this id is released even if the list lacks him.
        if (survivor.building != data.id) continue;
        survivor.building = 0;
        if (TownManager::HasInstance()) TownManager::Instance()->PatrolCharacter(id);
        Character::Data view;
        view.id = id;
        view.currentData = &survivor;
        // The survivor gets his old cell back only if it is still empty; a cell that was given to
        // another unit meanwhile stays as it is.
        ReturnDeployCharacter(view);
    }
    data.currentData->workCharacters.clear();
    StoreRecord(*p, data);

    Building::Type type = data.modelData.type;
    const std::shared_ptr<GameData>& design = records_.gameData();
    // Resource rewards of the quests follow the new production level.
    if ((type == Building::Type::FARM || type == Building::Type::MINE ||
         type == Building::Type::SAWMILL) &&
        design)
        QuestManager::Instance()->SetData(*design, *p);
    // Comes after SetData, so the check sees the refreshed quest data. The level was stored when
    // the construction began: an upgrade from 3 to 4 has held 4 since then, and 4 is what is
    // reported.
    QuestManager::Instance()->CheckQuest(Quest::Type::BUILDING, data.id, data.currentData->level);

    if (WorkerView* view = view_()) {
        view->UpdateWorkers();
        view->UpdateResourceUI(p);  // the warehouse level moves the caps
    }
    promotions_.UpdateCoinDropRate();
    records_.SaveGame();
}

// --- Workers and survivors in producing buildings ------------------------------------------------

void Construction::Produce(Building::Data& building) {
    if (!records_.playerData() || !building.currentData) return;
    // Both refusals come before the record is touched, so a full warehouse or a lack of idle
    // workers leaves count, state and start time unchanged. The warehouse is checked first and
    // decides which notice appears when both apply.
    if (wallet_.IsFullResource(building.modelData.productType)) {
        ShowNotice(TextManager::Instance()->Get("not_enough_warehouse"));
        return;
    }
    if (wallet_.GetRestWorkerCount() <= 0) {
        ShowNotice(TextManager::Instance()->Get("not_enough_worker"));
        return;
    }
    Building::CurrentData& c = *building.currentData;
    c.state = Building::State::PRODUCING;
    c.workerCount += 1;
    c.startTime = GameClock::CurrentTime();  // production is counted from now
    BuildingManager::Instance()->UpdateBuildings();
    FBANManager::Instance()->Produce(building);
}

void Construction::RemoveProduce(Building::Data* building) {
    // The test for a positive count keeps it from dropping below zero when the call is repeated on
    // an empty building.
    if (!building || !building->currentData || building->currentData->workerCount <= 0) return;
    Building::CurrentData& c = *building->currentData;
    c.workerCount -= 1;
    // Production ends with the last worker. Going from 2 to 1 keeps PRODUCING and the running
    // start time; going from 1 to 0 sets COMPLETE.
    if (c.workerCount == 0) c.state = Building::State::COMPLETE;
    BuildingManager::Instance()->UpdateBuildings();
    FBANManager::Instance()->RemoveProduce(*building);
}

void Construction::Produce(Building::Data& building, const Character::Data& character) {
    PlayerData* p = records_.playerData().get();
    if (!p || !building.currentData || !character.currentData) return;
    if (wallet_.IsFullResource(building.modelData.productType)) {
        ShowNotice(TextManager::Instance()->Get("not_enough_warehouse"));
        return;
    }
    Building::CurrentData& c = *building.currentData;
    // Without a level row there are no seats, so nobody can be placed and the next test returns.
    int seats = building.currentLevelData ? building.currentLevelData->productCharacter : 0;
    // Seats are tested before duplicates. With 2 seats and 2 ids the call ends here, even for a
    // survivor already listed; with a seat to spare, a listed survivor is not added twice but the
    // start time still restarts.
    if (static_cast<int>(c.workCharacters.size()) >= seats) return;
    if (std::find(c.workCharacters.begin(), c.workCharacters.end(), character.id) ==
        c.workCharacters.end())
        c.workCharacters.push_back(character.id);
    character.currentData->working = building.id;
    c.state = Building::State::PRODUCING;
    c.startTime = GameClock::CurrentTime();
    TakeOffDeck(*p, character.id);
    BuildingManager::Instance()->UpdateBuildings();
    FBANManager::Instance()->Produce(building, character.id);
}

void Construction::RemoveProduce(Building::Data* building, const Character::Data* character) {
    if (!building || !building->currentData || !character || !character->currentData) return;
    Building::CurrentData& c = *building->currentData;
    auto it = std::find(c.workCharacters.begin(), c.workCharacters.end(), character->id);
    // The record changes only for a survivor who is on the list. The deck, town and building
    // updates below run in either case.
    if (it != c.workCharacters.end()) {
        c.workCharacters.erase(it);
        character->currentData->working = 0;
        if (c.workCharacters.empty()) c.state = Building::State::COMPLETE;
    }
    if (DeployManager::HasInstance()) DeployManager::Instance()->CharacterReplace(*character);
    BuildingManager::Instance()->UpdateBuildings();
    if (TownManager::HasInstance()) TownManager::Instance()->PatrolCharacter(character->id);
    FBANManager::Instance()->RemoveProduce(*building, character->id);
}

// --- Timed and factory runs ------------------------------------------------------------------

bool Construction::Produce(Building::Data& data,
                           const std::vector<Character::Data>& produceCharacters,
                           const ProductTimeList::Data& timeData) {
    PlayerData* p = records_.playerData().get();
    if (!p || !data.currentData) return false;
    Building::CurrentData& c =
        StartTimed(*data.currentData, Building::State::PRODUCING, timeData.time);
    c.amount = timeData.amount;
    StartWork(*p, data, produceCharacters);
    StoreRecord(*p, data);
    if (WorkerView* view = view_()) view->UpdateWorkers();
    records_.SaveGame();
    return true;
}

bool Construction::Produce(Building::Data& buildingData, const Obstacle::ModelData& obstacleData) {
    PlayerData* p = records_.playerData().get();
    if (!p || !buildingData.currentData) return false;
    if (!SpendAll(wallet_, *p, FactoryCosts(obstacleData, true))) return false;
    Building::CurrentData& c =
        StartTimed(*buildingData.currentData, Building::State::PRODUCING, obstacleData.produceTime);
    c.workerCount = obstacleData.productCharacter;
    StoreRecord(*p, buildingData);
    // Remembers which model is being made, since the building's record does not carry it.
    // CompleteProduce reads this id to record the research. The player has one such field, so
    // starting another run overwrites it.
    p->currentProduceObstalce = obstacleData.id;
    if (WorkerView* view = view_()) view->UpdateWorkers();
    records_.SaveGame();
    FBANManager::Instance()->ProduceMechanic(obstacleData.id);
    return true;
}

bool Construction::Produce(Building::Data& buildingData, const Obstacle::ModelData& obstacleData,
                           const std::vector<Character::Data>& produceCharacters) {
    PlayerData* p = records_.playerData().get();
    if (!p || !buildingData.currentData) return false;
    // Same flow as the run with workers, but food is left out of the price and the named survivors
    // take the place of a worker count.
    if (!SpendAll(wallet_, *p, FactoryCosts(obstacleData, false))) return false;
    StartTimed(*buildingData.currentData, Building::State::PRODUCING, obstacleData.produceTime);
    StartWork(*p, buildingData, produceCharacters);
    StoreRecord(*p, buildingData);
    p->currentProduceObstalce = obstacleData.id;
    if (WorkerView* view = view_()) view->UpdateWorkers();
    records_.SaveGame();
    FBANManager::Instance()->ProduceMechanic(obstacleData.id);
    return true;
}

void Construction::CompleteProduce(Building::Data& data) {
    PlayerData* p = records_.playerData().get();
    if (!p || !data.currentData) return;
    // Empties the list before StoreRecord and the save, so the stored record shows no survivors at
    // work here.
    data.currentData->workCharacters.clear();
    StoreRecord(*p, data);

    RT product = data.modelData.productType;
    // The quest is measured against the total ever produced, not the current stock, so spending
    // does not set it back. A product with no total yet skips the check and gets no entry.
    if (auto it = p->comulativeResources.find(product); it != p->comulativeResources.end())
        QuestManager::Instance()->CheckQuest(Quest::Type::PRODUCE, static_cast<int>(product),
                                             it->second);

    if (data.modelData.type == Building::Type::FACTORY) {
        int modelId = p->currentProduceObstalce;
        const Obstacle::ModelData* model = ObstacleManager::HasInstance()
                                               ? ObstacleManager::Instance()->GetModelData(modelId)
                                               : nullptr;
        // Second source for the model: when there is no obstacle manager, or it does not know the
        // id, the design data is searched instead.
        if (const std::shared_ptr<GameData>& design = records_.gameData(); !model && design)
            for (const auto& m : design->obstacleDatas)
                if (m.id == modelId) model = &m;
        if (model)
            p->researchObjects[model->path] = model->level;
        else
            engine::Debug::LogError("GameManager.CompleteProduce: no mechanic model " +
                                    std::to_string(modelId) + "; no research recorded");
    }
    records_.SaveGame();
}

// --- Produced resources ----------------------------------------------------------------------

void Construction::ProductResource(Resource::Type type, int amount) {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    // The total counts everything produced, also what the cap cuts off.
    p->comulativeResources[type] += amount;
    int cap = BuildingManager::Instance()->MaxResource(type);
    int& stock = p->hasResources[type];
    // With a cap of 100, a stock of 90 plus 25 ends at 100, while the cumulative total grows by
    // the full 25. A stock already above the cap, say 120, is left at 120 instead of being cut
    // down.
    if (stock < cap) stock = std::min(stock + amount, cap);
    if (WorkerView* view = view_()) view->UpdateResourceUI(p);
    QuestManager::Instance()->CheckDailyQuest(Quest::Type::PRODUCE, static_cast<int>(type), amount);
    QuestManager::Instance()->UpdateQuest();
}

// --- Deck and hospital -----------------------------------------------------------------------

void Construction::ReturnDeployCharacter(const Character::Data& data) {
    PlayerData* p = records_.playerData().get();
    if (!p || !data.currentData || data.currentData->deploy.empty()) return;
    auto it = p->currentDeck.find(data.currentData->deploy);
    // The remembered cell must still exist and be empty. This keeps a late return from pushing out
    // whoever was deployed there in the meantime.
    if (it == p->currentDeck.end() || it->second.type != DeployType::NONE) return;
    it->second.type = DeployType::CHARACTER;
    it->second.deployId = data.id;
}

// --- Hospital --------------------------------------------------------------------------------

namespace {

using Clock = int64_t;

/// Seconds clamped to an int, the never-heals mark standing for anything at or past it.
int ClampSeconds(int64_t s) {
    // Clamping happens in 64 bits before the cast, so the cast cannot overflow. Negative values
    // pass through, which lets an overdue time remain visible as such.
    return static_cast<int>(std::clamp<int64_t>(s, INT32_MIN, BuildingManager::kNoHealing));
}

bool HasId(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool InBed(const PlayerData& p, int id) {
    return std::any_of(p.bedDatas.begin(), p.bedDatas.end(),
                       [id](const BedData& b) { return b.characterId == id; });
}

/// The survivor as the roster sees it now (its stats give the full hit points).
Character::Data Patient(int id) {
    return CharacterManager::Instance()->GetCharacterData(id);
}

/// Full hit points; a survivor the record no longer holds has none to fill.
void FillUp(const Character::Data& d) {
    if (d.currentData) d.currentData->currentHp = d.statData.hp;
}

/// A survivor healed at once goes back to its deck cell, through the grid when there is one.
void ReplaceOnDeck(Construction& construction, const Character::Data& d) {
    if (DeployManager::HasInstance())
        DeployManager::Instance()->CharacterReplace(d);
    else
        construction.ReturnDeployCharacter(d);
}

}  // namespace

std::deque<BedData>& Construction::GetBedDatas() {
    static std::deque<BedData> none;
    PlayerData* p = records_.playerData().get();
    if (!p) return none = {};
    int open = BuildingManager::Instance()->GetBedAmount();
    // A new bed's id equals its index: with 2 beds stored and 4 open, ids 2 and 3 are added. A
    // list longer than the open count is left alone, so callers that hand out beds must check the
    // open count themselves.
    while (static_cast<int>(p->bedDatas.size()) < open) {
        BedData bed;
        bed.id = static_cast<int>(p->bedDatas.size());
        p->bedDatas.push_back(bed);
    }
    return p->bedDatas;
}

bool Construction::HealCharacter(const Character::Data& data, int food) {
    PlayerData* p = records_.playerData().get();
    // Ids of 0 or less are refused because a characterId of 0 marks a free bed; such a patient
    // could not be told from an empty bed.
    if (!p || !data.currentData || data.id <= 0) return false;
    // One place per survivor: a second booking would heal it twice and lose a bed.
    if (InBed(*p, data.id) || HasId(p->healWaitCharacters, data.id)) return false;
    std::deque<BedData>& beds = GetBedDatas();
    // The list may be longer than the number of open beds. With 4 stored and 2 open, only indexes
    // 0 and 1 are offered.
    const int open =
        std::min<int>(BuildingManager::Instance()->GetBedAmount(), static_cast<int>(beds.size()));
    int free = -1;
    for (int i = 0; i < open && free < 0; ++i)
        if (beds[static_cast<size_t>(i)].characterId == 0) free = i;

    if (free < 0) {
        // Every bed is taken: wait for free (also later, when a bed takes the survivor).
        if (static_cast<int>(p->healWaitCharacters.size()) <
            BuildingManager::Instance()->GetWaitSlotAmount()) {
            // A full queue adds nobody and leaves the deck alone. The result is false for queued
            // and turned away alike, so a caller who needs the difference has to look at
            // GetHealWaitCharacters.
            p->healWaitCharacters.push_back(data.id);
            TakeOffDeck(*p, data.id);
        }
        records_.SaveGame();
        return false;
    }
    // Paid before the bed or the deck is changed, so a shortfall needs nothing undone.
    if (food > 0 && !wallet_.UseResource(RT::FOOD, food)) {
        ShowNotice(
            TextFormat::Format(TextManager::Get("not_enough_resource"), TextManager::Get("food")));
        return false;
    }
    BedData& bed = beds[static_cast<size_t>(free)];
    bed.characterId = data.id;
    bed.startTime = GameClock::CurrentTime();
    TakeOffDeck(*p, data.id);
    if (food > 0) {
        // The food flies from the popup's row of this bed to the bar.
        PopupManager* popups = PopupManager::Instance();
        // Null when the current popup is not the hospital's, or when there is none. The flight is
        // then skipped and just the resource bar refreshes.
        auto* hospital = dynamic_cast<PopupBuildingHospital*>(popups->GetCurrentPopup());
        engine::GameObject* row = hospital ? hospital->GetBedItem(free) : nullptr;
        if (WorkerView* view = view_()) {
            if (row)
                view->UseResource(RT::FOOD, food, &row->transform(), popups->popupCamera.get());
            view->UpdateResourceUI(p);
        }
    }
    records_.SaveGame();
    return true;
}

void Construction::RemoveHealWaitCharacter(const Character::Data* data) {
    PlayerData* p = records_.playerData().get();
    if (!p || !data) return;
    std::erase(p->healWaitCharacters, data->id);
    records_.SaveGame();
}

std::vector<int> Construction::GetHealingCharacters() const {
    std::vector<int> ids;
    if (const PlayerData* p = records_.playerData().get())
        for (const auto& bed : p->bedDatas)
            if (bed.characterId > 0) ids.push_back(bed.characterId);
    return ids;
}

std::vector<int> Construction::GetHealWaitCharacters() const {
    const PlayerData* p = records_.playerData().get();
    return p ? p->healWaitCharacters : std::vector<int>{};
}

void Construction::CheckBedState() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    BuildingManager* bm = BuildingManager::Instance();
    const Clock now = GameClock::CurrentTime();
    // A negative amount is raised to 0 before the cast; converted directly it would become a huge
    // count and open every stored bed.
    const size_t open = static_cast<size_t>(std::max(bm->GetBedAmount(), 0));
    // When each bed (by index) freed in this settling: the next patient lies down from then on.
    std::map<size_t, Clock> freedAt;
    // Each pass settles the due beds and then places one queued patient. Another pass is needed
    // because that patient may start in the past and be healed already. The loop ends when the
    // queue is empty or no open bed is free, and each repeat shortens the queue by one.
    for (;;) {
        // Covers all stored beds, also those beyond the open count, so a patient lying in one
        // still gets healed and released. New patients are placed in open beds only, further down.
        for (size_t i = 0; i < p->bedDatas.size(); ++i) {
            BedData& bed = p->bedDatas[i];
            if (bed.characterId <= 0) continue;
            Character::Data patient = Patient(bed.characterId);
            if (!patient.currentData) {
                // A survivor the record no longer holds would keep the bed for ever.
                bed.characterId = 0;
                freedAt[i] = now;
                continue;
            }
            int remain = bm->GetHealRemainTime(patient, bed.startTime);
            if (remain > 0) continue;
            FillUp(patient);
            bed.characterId = 0;
            // `remain` is zero or negative here, so this is the moment healing ended. At 1000 with
            // -200 the bed was free from 800; a successor who needs 150 seconds is done at 950,
            // and the next pass finds him with -50.
            freedAt[i] = now + remain;
            ReturnDeployCharacter(patient);
        }
        if (p->healWaitCharacters.empty()) break;
        std::vector<size_t> free;
        for (size_t i = 0; i < p->bedDatas.size() && i < open; ++i)
            if (p->bedDatas[i].characterId == 0) free.push_back(i);
        if (free.empty()) break;
        // Freed beds keep their last start time, which serves as the sort key; beds never used
        // have 0 and come first. The stable sort keeps index order among equal times.
        std::stable_sort(free.begin(), free.end(), [p](size_t a, size_t b) {
            return p->bedDatas[a].startTime < p->bedDatas[b].startTime;
        });
        BedData& bed = p->bedDatas[free.front()];
        bed.characterId = p->healWaitCharacters.front();
        auto freed = freedAt.find(free.front());
        // A bed that was already free before this call has no entry, so its patient starts now.
        // The minimum keeps a start from lying in the future.
        bed.startTime = freed == freedAt.end() ? now : std::min(freed->second, now);
        p->healWaitCharacters.erase(p->healWaitCharacters.begin());
    }
}

void Construction::UpdateBedState() {
    CheckBedState();
    if (PopupManager::HasInstance()) PopupManager::Instance()->UpdateAllPopup();
}

int Construction::GetHealTotalTime() {
    PlayerData* p = records_.playerData().get();
    if (!p) return 0;
    BuildingManager* bm = BuildingManager::Instance();
    std::vector<int> bed, wait;
    for (const auto& b : p->bedDatas)
        bed.push_back(b.characterId > 0 ? bm->GetHealRemainTime(Patient(b.characterId), b.startTime)
                                        : 0);
    // Queued patients have not begun, so their full healing time counts, whereas patients in beds
    // count with what remains.
    for (int id : p->healWaitCharacters) wait.push_back(bm->GetHealTotalTime(Patient(id)));
    // Nobody leaves a queue that has no bed to go to.
    if (bed.empty() && !wait.empty()) return BuildingManager::kNoHealing;
    return GetHealTime(std::move(bed), wait);
}

int Construction::GetHealTime(std::vector<int> bed, const std::vector<int>& wait) {
    if (bed.empty()) return 0;
    // Held in 64 bits so that adding a wait time to a bed at the never-heals mark cannot overflow
    // before the cap is applied.
    std::vector<int64_t> times(bed.begin(), bed.end());
    for (int w : wait) {
        // Sorting again for each patient brings the bed that frees first to the front. Beds of 100
        // and 40 with waits of 30 and 50: 40 becomes 70, then 70 becomes 120, and the result is
        // 120.
        std::sort(times.begin(), times.end());
        times.front() = std::min<int64_t>(times.front() + w, BuildingManager::kNoHealing);
    }
    return ClampSeconds(*std::max_element(times.begin(), times.end()));
}

void Construction::CompleteHeal() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    // The price is taken from the state before anything is healed; emptying beds first would lower
    // the remaining time and so the cost.
    int price = BuildingManager::Instance()->GetCoinCompleteCost(GetHealTotalTime());
    // A time within the free finish costs nothing (the wallet spends no 0).
    if (price <= 0 || wallet_.UseCoin(price)) {
        for (auto& bed : p->bedDatas) {
            if (bed.characterId <= 0) continue;
            Character::Data patient = Patient(bed.characterId);
            FillUp(patient);
            bed.characterId = 0;
            if (patient.currentData) ReplaceOnDeck(*this, patient);
        }
        // The queue is moved into a local list and the member cleared, since a moved-from vector
        // has no guaranteed content. The deck calls in the loop then run with beds and queue
        // already empty.
        std::vector<int> queue = std::move(p->healWaitCharacters);
        p->healWaitCharacters.clear();
        for (int id : queue) {
            Character::Data patient = Patient(id);
            FillUp(patient);
            if (patient.currentData) ReplaceOnDeck(*this, patient);
        }
    }
    records_.SaveGame();
}

void Construction::FastHealing() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    const int seconds = BuildingManager::Instance()->GetAdvertiseFastTime();
    // Moving the start back counts as time already healed: 1000 less 300 gives 700. Time beyond
    // what a patient needs is not lost, because CheckBedState backdates the next one in the queue
    // to the moment the bed freed.
    for (auto& bed : p->bedDatas)
        if (bed.characterId > 0) bed.startTime -= seconds;
    // Settles the beds before the save, as CheckBedState does not save by itself.
    UpdateBedState();
    records_.SaveGame();
}

// --- Building adverts ------------------------------------------------------------------------

int Construction::GetBuildingRewardRemainTime() const {
    const PlayerData* p = records_.playerData().get();
    if (!p || p->buildingAdRewardTime <= 0) return 0;
    int64_t elapsed = GameClock::CurrentTime() - p->buildingAdRewardTime;
    // A clock set back waits one term, not longer.
    if (elapsed < 0) return buildingRewardAdvertiseTerm;
    // With a term of 600, 250 seconds elapsed leave 350, and from 600 on the result is 0. A stored
    // time of 0 or less counts as no advert yet and gives 0 above.
    return elapsed < buildingRewardAdvertiseTerm
               ? static_cast<int>(buildingRewardAdvertiseTerm - elapsed)
               : 0;
}

// Starts the wait from now in the player record. It does not save, so the time is kept only once
// some later operation does.
void Construction::SetBuildingAdReawrdTime() {
    if (PlayerData* p = records_.playerData().get())
        p->buildingAdRewardTime = GameClock::CurrentTime();
}

}  // namespace vosk
