/*
 * Puts the player record into the state each tutorial category needs and brings it back to a
 * normal town when the tutorial ends. The methods that touch the record fetch it from RecordKeeper
 * on each call and do nothing when there is none. They edit its fields in place, then hand the
 * result to the building manager, the mechanic store or a view, so those calls come after the
 * edits they must show. SetTutorial and CompleteTutorial save by themselves, while the other
 * set-ups make no save call of their own. TutorialBattleReady and TutorialFreeTown share the table
 * of test mechanics: one places its rows, the other recognises them and takes them out.
 */
#include "game/TutorialSetup.h"

#include <algorithm>
#include <set>

#include "battle/ObstacleManager.h"
#include "game/BattleProgress.h"
#include "game/GameData.h"
#include "game/PlayerData.h"
#include "game/Promotions.h"
#include "game/RecordKeeper.h"
#include "game/SceneView.h"
#include "game/StockView.h"
#include "game/Survivors.h"
#include "game/TutorialManager.h"
#include "game/Wallet.h"
#include "platform/core/Log.h"
#include "town/BuildingManager.h"

namespace vosk {

namespace {

// The buildings every town holds: headquarters, farm, mine, sawmill, warehouse, hospital, factory.
constexpr int kFirstBuilding = 1;
constexpr int kLastBuilding = 7;

// The cells the won-battle set-up clears: the test mechanics' and one more.
const char* const kWinBattleCells[] = {"0_2", "1_2", "2_2", "3_0", "4_2", "5_2",
                                       "6_2", "2_0", "4_0", "2_1", "4_1", "3_2"};

// A survivor's full hit points by its design row; its current ones when the row is missing.
int FullHp(const GameData* design, Character::CurrentData& current) {
    // Full health is not stored in the record. It is worked out by building a temporary
    // Character::Data from the design row and the current record and reading its statData.
    if (design)
        for (const auto& model : design->characterDatas)
            if (model.id == current.id) return Character::Data(model, &current).statData.hp;
    // Callers assign this result to currentHp, so without design data a survivor keeps the health
    // it had, and one at 0 stays at 0.
    return current.currentHp;
}

// Call this once the list has its final content for the set-up. TutorialTestDeploy and
// TutorialTestDeployClear leave it to their caller, so a run of placements hands the list over
// once.
void ReloadMechanicStore(PlayerData& p) {
    if (ObstacleManager::HasInstance())
        ObstacleManager::Instance()->SetCurrentData(p.obstacleDatas);
}

}  // namespace

// The five parts are kept as references, so they must outlive this object. The view callbacks are
// held by value and asked again at each use.
TutorialSetup::TutorialSetup(RecordKeeper& records, Wallet& wallet, BattleProgress& battle,
                             Survivors& survivors, Promotions& promotions, Views views)
    : records_(records),
      wallet_(wallet),
      battle_(battle),
      survivors_(survivors),
      promotions_(promotions),
      views_(std::move(views)) {}

const std::vector<TutorialSetup::TestMechanic>& TutorialSetup::TestMechanics() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. TutorialFreeTown compares owned mechanics with these rows, so after a row is
    // changed, a record that still holds the old values no longer matches and keeps that mechanic.
    static const std::vector<TestMechanic> table{
        {1, 231, "0_2"}, {2, 231, "1_2"},  {3, 231, "2_2"},  {4, 231, "3_0"},
        {5, 231, "4_2"}, {6, 231, "5_2"},  {7, 231, "6_2"},  {8, 216, "2_0"},
        {9, 226, "4_0"}, {10, 221, "2_1"}, {11, 221, "4_1"},
    };
    return table;
}

// --- The record's category and the end ----------------------------------------------------------

void TutorialSetup::SetTutorial(int category) {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    p->currentTutorial = category;
    // Saved at once, because TutorialFreeTown later reads the stored category to decide whether
    // the hire set-up may have let its survivor go.
    records_.SaveGame();
}

void TutorialSetup::CompleteTutorial() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    // The callback may be unset and may also return null, and calling an empty std::function
    // throws, hence the two tests. The view is updated while the tutorial flag still has its old
    // value; moving this below the assignment would change what UpdateState sees.
    if (views_.scene)
        if (SceneView* view = views_.scene()) view->UpdateState(p);
    p->tutorial = true;
    records_.SaveGame();
}

void TutorialSetup::TutorialCompletePlayerData() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    p->tutorial = true;
    // These are assignments, not charges: whatever stock and coins the player held are replaced by
    // 0 of each town resource and 1000 coins.
    p->hasResources[Resource::Type::FOOD] = 0;
    p->hasResources[Resource::Type::IRON] = 0;
    p->hasResources[Resource::Type::WOOD] = 0;
    p->coin = 1000;
    for (int id = kFirstBuilding; id <= kLastBuilding; ++id) {
        // The index operator adds an entry when the id is missing, so new and existing buildings
        // take the same path below.
        Building::CurrentData& b = p->buildingDatas[id];
        // A building already raised past level 1 keeps its level: a skip takes nothing built.
        if (b.level >= 1 && b.state != Building::State::NONE) continue;
        // The entry is replaced as a whole before its fields are set, so other values, such as a
        // worker count, return to their defaults.
        b = Building::CurrentData();
        b.id = id;
        b.level = 1;
        b.state = Building::State::COMPLETE;
    }
    // Runs after the loop so the manager gets all the buildings in their final state. SetData
    // takes the design data by reference, so it must exist before it is dereferenced.
    if (BuildingManager::HasInstance() && records_.gameData())
        BuildingManager::Instance()->SetData(*records_.gameData(), *p);
    if (views_.stock)
        if (StockView* view = views_.stock()) {
            view->UpdateCoin(p->coin);
            view->UpdateResourceUI(p);
        }
}

// The order of steps matters. The survivor of the hire category gets level 1 back before the
// healing loop, which skips level 0, and test mechanics leave the owned list before the deck is
// checked against the ids that remain. A second run on the same record finds no building to add
// and no test mechanic to remove.
void TutorialSetup::TutorialFreeTown() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    const GameData* design = records_.gameData().get();

    bool buildingsChanged = false;
    for (int id = kFirstBuilding; id <= kLastBuilding; ++id) {
        auto it = p->buildingDatas.find(id);
        // Only the level is tested here, not the state as in TutorialCompletePlayerData, so a
        // building in the middle of some work is left alone.
        if (it != p->buildingDatas.end() && it->second.level >= 1) continue;
        Building::CurrentData b;
        b.id = id;
        b.level = 1;
        b.state = Building::State::COMPLETE;
        p->buildingDatas[id] = b;
        buildingsChanged = true;
    }

    // The hire category let its survivor go for the player to hire again.
    if (p->currentTutorial >= TutorialManager::kEmployCategory)
        if (auto it = p->characterDatas.find(kEmploySurvivor);
            it != p->characterDatas.end() && it->second.level == 0)
            it->second.level = 1;
    // Nobody stays hurt or in the hospital.
    for (auto& [id, current] : p->characterDatas)
        if (current.level > 0) current.currentHp = FullHp(design, current);
    p->healWaitCharacters.clear();
    // The bed entries stay, so the number of beds is unchanged; only their occupant and start time
    // are reset.
    for (BedData& bed : p->bedDatas) {
        bed.characterId = 0;
        bed.startTime = 0;
    }

    // The battle set-up's test mechanics and their cells go.
    std::set<int> removed;
    auto& owned = p->obstacleDatas;
    for (auto it = owned.begin(); it != owned.end();) {
        const auto& table = TestMechanics();
        // Id, model and cell must all match. Mechanic 8 of model 216 on "2_0" is a test one, but
        // the same mechanic moved to "2_2" matches no row and stays with the player.
        bool test = std::any_of(table.begin(), table.end(), [&](const TestMechanic& t) {
            return t.id == it->id && t.modelId == it->modelId && it->deploy == t.cell;
        });
        if (test) {
            removed.insert(it->id);
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
            // advances by itself only in the other branch.
            it = owned.erase(it);
        } else {
            ++it;
        }
    }
    // A cell may also name a test mechanic a later set-up took out of the owned list.
    std::set<int> ownedIds;
    for (const auto& o : owned) ownedIds.insert(o.id);
    // Only mechanic cells are checked, since deployId holds a survivor's id in character cells and
    // would be compared with the wrong list.
    for (auto& [key, cell] : p->currentDeck)
        if (cell.type == DeployType::MECHANIC && !ownedIds.count(cell.deployId)) {
            cell.type = DeployType::NONE;
            cell.deployId = 0;
        }
    if (!removed.empty()) ReloadMechanicStore(*p);

    // Added buildings need SetData to reach the manager. When none was added, a refresh is enough.
    if (BuildingManager::HasInstance() && design) {
        if (buildingsChanged)
            BuildingManager::Instance()->SetData(*records_.gameData(), *p);
        else
            BuildingManager::Instance()->UpdateBuildings();
    }
}

void TutorialSetup::PackageOpen(const std::string& id) {
    promotions_.PackageOpen(id);
}

void TutorialSetup::CheckDailyCheck() {
    promotions_.CheckDailyCheck();
}

// --- Category set-ups ---------------------------------------------------------------------------

void TutorialSetup::TutorialHealReady() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    // Every entry drops to 0, including survivors who are not hired. Queue and beds are then
    // emptied, so nobody is already being healed when the category begins.
    for (auto& [id, current] : p->characterDatas) current.currentHp = 0;
    p->healWaitCharacters.clear();
    for (BedData& bed : p->bedDatas) {
        bed.characterId = 0;
        bed.startTime = 0;
    }
    if (BuildingManager::HasInstance()) BuildingManager::Instance()->UpdateBuildings();
}

void TutorialSetup::TutorialProduceMechanicReady() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    p->obstacleDatas.clear();
    // The chapter has the player research a mechanic, but the town's stock at this point can be
    // short of it; top each resource up to what the dearest research open at factory Lv.1 costs,
    // or the chapter would hold the player for good.
    if (ObstacleManager* store = ObstacleManager::Instance()) {
        auto& stock = p->hasResources;
        for (const Obstacle::ModelData* row : store->GetFactoryList()) {
            if (!row || row->unlockLevel > 1) continue;
            const Obstacle::ModelData* job = store->GetNextResearchData(*row);
            // A row without a further research step has no cost to cover.
            if (!job) continue;
            // Each resource rises to the highest single cost and is never lowered. With an empty
            // stock, jobs costing 30 wood and 10 iron, and 20 wood and 25 iron, leave 30 wood and
            // 25 iron: enough for either job, not for both.
            stock[Resource::Type::WOOD] = std::max(stock[Resource::Type::WOOD], job->resourceWood);
            stock[Resource::Type::IRON] = std::max(stock[Resource::Type::IRON], job->resourceIron);
            stock[Resource::Type::FOOD] = std::max(stock[Resource::Type::FOOD], job->resourceFood);
        }
        if (views_.stock)
            if (StockView* view = views_.stock()) view->UpdateResourceUI(p);
    }
}

void TutorialSetup::TutorialWinBattleReady() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    // Wood and iron are set to fixed amounts whatever was held before; food is not touched.
    p->hasResources[Resource::Type::WOOD] = 68;
    p->hasResources[Resource::Type::IRON] = 93;
    if (views_.stock)
        if (StockView* view = views_.stock()) view->UpdateResourceUI(p);
    p->obstacleDatas.clear();
    for (const char* cell : kWinBattleCells) TutorialTestDeployClear(cell);
    ReloadMechanicStore(*p);
}

void TutorialSetup::TutorialBattleReady() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    p->currentWaves = 1;
    p->clearWaves = 0;
    // Emptied before anything is placed, so no cell of an earlier battle remains beside the ones
    // set below.
    p->currentDeck.clear();
    const GameData* design = records_.gameData().get();
    const std::vector<std::string>& order = records_.deckOrder;
    size_t placed = 0;
    for (auto& [id, current] : p->characterDatas) {
        current.currentHp = FullHp(design, current);
        // Cleared before the test that may skip the survivor, so one left out of the deck does not
        // keep pointing at an old cell. With five cells in the order and seven hired survivors,
        // five are placed and two end with no cell.
        current.deploy.clear();
        // Only hired survivors fight.
        if (current.level <= 0 || placed >= order.size()) continue;
        DeployData cell(order[placed]);
        cell.id = order[placed];
        cell.type = DeployType::CHARACTER;
        cell.deployId = id;
        // The link is kept on both sides: the cell holds the survivor's id and the survivor holds
        // the cell's key. The two must be changed together.
        battle_.SetBattleDeploy(order[placed], cell);
        current.deploy = order[placed];
        ++placed;
    }
    p->obstacleDatas.clear();
    for (const TestMechanic& t : TestMechanics()) TutorialTestDeploy(t.id, t.modelId, t.cell);
    ReloadMechanicStore(*p);
}

void TutorialSetup::TutorialTestDeploy(int mechanicId, int modelId, const std::string& key) {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    Obstacle::CurrentData owned;
    owned.id = mechanicId;
    owned.modelId = modelId;
    const Obstacle::ModelData* model = ObstacleManager::HasInstance()
                                           ? ObstacleManager::Instance()->GetModelData(modelId)
                                           : nullptr;
    if (!model) {
        // A missing model is logged but does not stop the placement: the mechanic is still added
        // and put on its cell, with its hit points left at their defaults.
        engine::Debug::LogError("GameManager.TutorialTestDeploy: no mechanic model " +
                                std::to_string(modelId));
    } else {
        owned.currentHp = owned.maxHp = model->hp;
    }
    owned.deploy = key;
    // Nothing here looks for an entry with the same id. TutorialBattleReady empties the list
    // first, so running it again does not double the mechanics.
    p->obstacleDatas.push_back(owned);
    DeployData cell(key);
    cell.id = key;
    cell.type = DeployType::MECHANIC;
    cell.deployId = mechanicId;
    battle_.SetBattleDeploy(key, cell);
}

void TutorialSetup::TutorialTestDeployClear(const std::string& key) {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    // A lookup rather than the index operator, so clearing a cell the deck does not hold adds no
    // entry. Only the type changes; deployId keeps its old value.
    if (auto it = p->currentDeck.find(key); it != p->currentDeck.end())
        it->second.type = DeployType::NONE;
}

void TutorialSetup::TutorialExploreReady() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    // Without the callback this counts as not charging, and food becomes exactly 40, be that more
    // or less than before. During a charge the food stock is left as it is.
    bool charging = views_.chargingResource && views_.chargingResource();
    if (!charging) p->hasResources[Resource::Type::FOOD] = 40;
    p->currentExplore = 1;
    if (views_.scene)
        if (SceneView* view = views_.scene()) view->UpdateState(p);
}

void TutorialSetup::TutorialLevelupReady() {
    engine::Debug::Log("GameManager.TutorialLevelupReady");
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    if (auto it = p->characterDatas.find(kLevelupSurvivor); it != p->characterDatas.end()) {
        it->second.level = 1;
        it->second.levelItems.clear();
    }
    // The old items go first, so the three charges below start from an empty bag. They are given
    // even when the survivor is not in the record.
    p->hasCharacterItems.clear();
    survivors_.ChargeCharacterItem(Character::ItemType::ATK, 1, 1);
    survivors_.ChargeCharacterItem(Character::ItemType::HP, 1, 1);
    survivors_.ChargeCharacterItem(Character::ItemType::CRI, 1, 1);
}

void TutorialSetup::TutorialEmployReady() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    auto it = p->characterDatas.find(kEmploySurvivor);
    // This test makes the set-up pay only once: after the first run the level is 0, so another
    // call returns before the coins. The record entry itself stays, which lets TutorialFreeTown
    // restore the survivor.
    if (it == p->characterDatas.end() || it->second.level <= 0) return;
    it->second.level = 0;
    wallet_.ChargeCoin(500);
}

Character::CurrentData* TutorialSetup::TutorialHealing(int id, int) {
    PlayerData* p = records_.playerData().get();
    if (!p) return nullptr;
    auto it = p->characterDatas.find(id);
    // The pointer refers to the entry inside the record, so changes through it change the record,
    // and it must not be kept once that entry or the record is gone.
    return it == p->characterDatas.end() ? nullptr : &it->second;
}

}  // namespace vosk
