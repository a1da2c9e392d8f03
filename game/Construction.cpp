// Sections: helpers / construction / workers and survivors in producing buildings / timed and
// factory runs / produced resources / deck and hospital.
#include "game/Construction.h"

#include <algorithm>

#include "battle/DeployManager.h"
#include "battle/ObstacleManager.h"
#include "foundation/GameClock.h"
#include "foundation/TextManager.h"
#include "game/PlayerData.h"
#include "game/Promotions.h"
#include "game/QuestManager.h"
#include "game/RecordKeeper.h"
#include "game/TutorialManager.h"
#include "game/Wallet.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "services/FBANManager.h"
#include "town/BuildingManager.h"
#include "town/BuildingObject.h"
#include "town/TownManager.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

// --- Helpers ----------------------------------------------------------------------------------

using RT = Resource::Type;

/// While the tutorial runs every construction and run lasts this long.
constexpr int64_t kTutorialSeconds = 2;

bool TutorialRuns() {
    return TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial;
}

/// Whether UseResource would take `amount`: the entry must exist, even for 0.
bool CanSpend(const PlayerData& p, RT type, int amount) {
    auto it = p.hasResources.find(type);
    return it != p.hasResources.end() && it->second >= amount;
}

struct Cost {
    RT type;
    int amount;
};

/// Checks every cost before spending any, so a short one leaves the stock as it was.
bool SpendAll(Wallet& wallet, const PlayerData& p, const std::vector<Cost>& costs) {
    for (const auto& c : costs)
        if (!CanSpend(p, c.type, c.amount)) return false;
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
    if (withFood && m.resourceFood > 0) costs.push_back({RT::FOOD, m.resourceFood});
    return costs;
}

/// Stores the view's entry in the player record and points the view at the stored entry.
void StoreRecord(PlayerData& p, Building::Data& data) {
    Building::CurrentData& stored = p.buildingDatas[data.id];
    if (&stored != data.currentData) {
        stored = *data.currentData;
        data.currentData = &stored;
        data.unsaved.reset();
    }
}

/// A survivor put to work leaves every deck cell that holds him.
void TakeOffDeck(PlayerData& p, int characterId) {
    for (auto& [key, cell] : p.currentDeck)
        if (cell.type == DeployType::CHARACTER && cell.deployId == characterId)
            cell.type = DeployType::NONE;
}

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
    c.startTime = GameClock::CurrentTime();
    c.state = state;
    c.finishTime = c.startTime + (TutorialRuns() ? kTutorialSeconds : seconds);
    return c;
}

// The record of a construction that starts now: the target level and its finish time.
Building::CurrentData& StartConstruction(Building::CurrentData& c,
                                         const Building::LevelData& next) {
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
    const Building::LevelData next = *data.nextLevelData;
    if (!SpendAll(wallet_, *p, BuildCosts(next))) return false;
    FlyCosts(view_(), data, next.resourceWood, next.resourceIron, next.resourceFood);

    Building::CurrentData& c = StartConstruction(*data.currentData, next);
    c.workerCount = next.buildCharacter;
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
    for (int id : producing) {
        auto it = p->characterDatas.find(id);
        if (it == p->characterDatas.end()) continue;
        Character::Data view;
        view.id = id;
        view.currentData = &it->second;
        RemoveProduce(&data, &view);
    }
    FlyCosts(view_(), data, next.resourceWood, next.resourceIron, next.resourceFood);

    Building::CurrentData& c = StartConstruction(*data.currentData, next);
    for (const auto& s : buildCharacters) {
        if (!s.currentData) continue;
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
        if (survivor.building != data.id) continue;
        survivor.building = 0;
        if (TownManager::HasInstance()) TownManager::Instance()->PatrolCharacter(id);
        Character::Data view;
        view.id = id;
        view.currentData = &survivor;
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
    if (!building || !building->currentData || building->currentData->workerCount <= 0) return;
    Building::CurrentData& c = *building->currentData;
    c.workerCount -= 1;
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
    int seats = building.currentLevelData ? building.currentLevelData->productCharacter : 0;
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
    data.currentData->workCharacters.clear();
    StoreRecord(*p, data);

    RT product = data.modelData.productType;
    if (auto it = p->comulativeResources.find(product); it != p->comulativeResources.end())
        QuestManager::Instance()->CheckQuest(Quest::Type::PRODUCE, static_cast<int>(product),
                                             it->second);

    if (data.modelData.type == Building::Type::FACTORY) {
        int modelId = p->currentProduceObstalce;
        const Obstacle::ModelData* model = ObstacleManager::HasInstance()
                                               ? ObstacleManager::Instance()->GetModelData(modelId)
                                               : nullptr;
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
    if (it == p->currentDeck.end() || it->second.type != DeployType::NONE) return;
    it->second.type = DeployType::CHARACTER;
    it->second.deployId = data.id;
}

void Construction::UpdateBedState() {}

}  // namespace vosk
