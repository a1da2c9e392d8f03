// Sections: helpers / building up the registry / lookups / upgrade rules / starting work /
// finishing work / storage caps / hospital / registration.
#include "town/BuildingManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/GameClock.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/BuildingLevels.h"
#include "game/CharacterManager.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "services/FBANManager.h"
#include "town/BuildingObject.h"
#include "town/TownManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace engine {

// Warehouse entries as scene values: {"level", "resource", "mechanic", "resourceLimit"}.
template <>
struct FieldTraits<vosk::Building::WareHouseData> {
    // Turns a parse failure into a message in ctx.errors, when the caller supplied a list, so the
    // exception from one malformed entry does not leave the field reader.
    static void Read(vosk::Building::WareHouseData& v, const nlohmann::json& j, ReadContext& ctx) {
        try {
            vosk::FromJson(j, v);
        } catch (const std::exception& e) {
            if (ctx.errors) ctx.errors->push_back(std::string("warehouse entry: ") + e.what());
        }
    }
    // Plain member-wise assignment is enough for an entry, so the copy context goes unused.
    static void Copy(vosk::Building::WareHouseData& dst, const vosk::Building::WareHouseData& src,
                     CopyContext&) {
        dst = src;
    }
};

}  // namespace engine

namespace vosk {
namespace {

// --- Helpers ------------------------------------------------------------------------------------

constexpr int kWarehouseId = static_cast<int>(Building::Type::WAREHOUSE);

// The text table writes the kind's name in lower case ("building_hq_name").
const char* KindName(Building::Type type) {
    // The position in this array is the numeric value of the kind, so the order has to follow
    // Building::Type. A kind added to the enum needs a name here and a higher bound in the check
    // below, or its text keys are built with "NONE".
    static constexpr const char* names[] = {"none",    "hq",        "farm",     "mine",
                                            "sawmill", "warehouse", "hospital", "factory"};
    int v = static_cast<int>(type);
    return v >= 0 && v < 8 ? names[v] : "NONE";
}

PlayerData* CurrentRecord() {
    return GameManager::HasInstance() ? GameManager::Instance()->GetPlayerData() : nullptr;
}

// The configured limit, or 16 while there is no game manager, so that SetWarehouseData still has a
// range of levels to fill.
int LevelLimit() {
    return GameManager::HasInstance() ? GameManager::Instance()->construction().buildingLevelLimit
                                      : 16;
}

}  // namespace

// --- Building up the registry ------------------------------------------------------------------

void BuildingManager::SetWarehouseData(
    const std::vector<Building::StorageLevelData>& storageLevelDatas) {
    // A level without an entry would fall back to the last (top) entry's caps: fill the gaps
    // from the nearest lower entry (the lowest one for level 0) and say so.
    if (warehouseDatas.empty())
        engine::Debug::LogError("BuildingManager: no warehouse entries are configured");
    // Searches the live list, so entries inserted by the loop below count as present too.
    auto has = [&](int level) {
        return std::any_of(warehouseDatas.begin(), warehouseDatas.end(),
                           [level](const Building::WareHouseData& w) { return w.level == level; });
    };
    // Works upwards from level 0, and each level it makes can serve as the source for the next.
    // With entries for levels 1 and 4 and a limit of 5, level 0 copies 1, level 2 copies 1, level
    // 3 copies the new 2, and level 5 copies 4.
    for (int level = 0, limit = LevelLimit(); level <= limit; ++level) {
        if (has(level)) continue;
        Building::WareHouseData made;
        made.level = level;
        const Building::WareHouseData* from = nullptr;
        // Takes the highest level below the gap. The list need not be sorted for this, because
        // every candidate is compared.
        for (const auto& w : warehouseDatas)
            if (w.level < level && (!from || w.level > from->level)) from = &w;
        // Nothing lies below the gap, which is the usual case for a missing level 0, so the lowest
        // entry of all is taken instead.
        if (!from)
            for (const auto& w : warehouseDatas)
                if (!from || w.level < from->level) from = &w;
        if (from) {
            // Only the two general caps are copied. The per-type limits come from the design rows
            // further down, and a level without such a row answers with `resource` in MaxResource.
            made.resource = from->resource;
            made.mechanic = from->mechanic;
        }
        engine::Debug::LogError(
            "BuildingManager: no warehouse entry for level " + std::to_string(level) +
            (from ? "; using the caps of level " + std::to_string(from->level) : "; caps of 0"));
        // Keep the entries in level order so the last one stays the top level.
        auto at =
            std::find_if(warehouseDatas.begin(), warehouseDatas.end(),
                         [level](const Building::WareHouseData& w) { return w.level > level; });
        // The insert may move the whole vector, and `from` points into it. That is why the values
        // are copied and the message is written before this line.
        warehouseDatas.insert(at, made);
    }

    for (const auto& row : storageLevelDatas) {
        auto it =
            std::find_if(warehouseDatas.begin(), warehouseDatas.end(),
                         [&](const Building::WareHouseData& w) { return w.level == row.level; });
        // A design row for a level without an entry, such as one above the level limit, is skipped
        // and adds no entry.
        if (it == warehouseDatas.end()) continue;
        using T = Resource::Type;
        // Replaces the whole list instead of appending, so running this again with the same rows
        // gives the same limits.
        it->resourceLimit = {{T::FOOD, row.storage_food},
                             {T::WOOD, row.storage_wood},
                             {T::IRON, row.storage_iron},
                             {T::MECHANIC, row.storage_mechanic},
                             {T::HP_PACK, row.storage_hp_pack},
                             {T::HP_KIT, row.storage_hp_kit},
                             {T::MECHANIC_KIT, row.storage_mechanic_kit},
                             {T::REPAIR_KIT, row.storage_repair_pack}};
    }
}

// Builds a view for each design row, then lets the character and bed code run once the registry is
// complete. The clear destroys the old views, so pointers from GetData must be fetched again
// afterwards. gameData_ is set first because SetLevelRows looks up its rows through it.
void BuildingManager::SetData(GameData& gameData, PlayerData& playerData) {
    gameData_ = &gameData;
    buildingDatas.clear();
    order_.clear();
    for (const auto& row : gameData.buildingDatas) {
        // Saved entries are keyed by the design row's id, while the registry is keyed by kind. A
        // building with no saved entry passes nullptr to its view.
        auto saved = playerData.buildingDatas.find(row.id);
        Building::Data view(row,
                            saved == playerData.buildingDatas.end() ? nullptr : &saved->second);
        SetLevelRows(view);
        // Level 0 is left out because an unbuilt hospital needs no row. With a level but no row,
        // GetHealTotalTime answers kNoHealing.
        if (row.type == Building::Type::HOSPITAL && view.currentData->level >= 1 &&
            !view.currentLevelData)
            engine::Debug::LogError("BuildingManager: the hospital's level " +
                                    std::to_string(view.currentData->level) +
                                    " has no row in levelDataHOSPITAL; nobody heals there");
        if (TownManager::HasInstance())
            view.obj = TownManager::Instance()->GetBuildingObject(row.type);
        // This check has to come before the assignment, since operator[] creates the key. A second
        // row of the same kind replaces the view but keeps the first one's place in the order.
        if (!buildingDatas.count(row.type)) order_.push_back(row.type);
        Building::Data& stored = buildingDatas[row.type] = std::move(view);
        // The refresh has to follow the store: BuildingObject::UpdateState fetches its view
        // through GetData and would find nothing, or an older one, before that.
        Refresh(stored);
    }
    CharacterManager::Instance()->CheckBuildingCharacters();
    if (GameManager::HasInstance()) GameManager::Instance()->UpdateBedState();
}

void BuildingManager::UpdateBuildings() {
    // order_ holds just the kinds stored by SetData, so operator[] finds an existing view here and
    // does not create an empty one.
    for (auto type : order_) Refresh(buildingDatas[type]);
}

void BuildingManager::Refresh(Building::Data& data) {
    if (data.obj) data.obj->UpdateState();
}

// The rows are stored as copies, so they do not follow a later change of the saved level until
// this runs again. A saved level of 3 gives rows 3 and 4; at the top of the table the next row is
// empty, and at level 0 the current one is empty unless the table has a row 0.
void BuildingManager::SetLevelRows(Building::Data& data) const {
    int level = data.currentData ? data.currentData->level : 0;
    const Building::LevelData* current = GetLevelData(data.modelData.type, level);
    const Building::LevelData* next = GetLevelData(data.modelData.type, level + 1);
    data.currentLevelData = current ? std::optional<Building::LevelData>(*current) : std::nullopt;
    data.nextLevelData = next ? std::optional<Building::LevelData>(*next) : std::nullopt;
}

// --- Lookups -------------------------------------------------------------------------------------

Building::Data* BuildingManager::GetData(Building::Type type) {
    auto it = buildingDatas.find(type);
    return it == buildingDatas.end() ? nullptr : &it->second;
}

const std::vector<Building::LevelData>* BuildingManager::Table(Building::Type type) const {
    return gameData_ ? BuildingLevelTable(*gameData_, type) : nullptr;
}

// Searches for an exact level, so the rows may stand in any order, and with duplicates the first
// one wins. The warehouse is read straight from levelDataWAREHOUSE, and the other kinds go through
// Table. Before SetData has run, the answer is nullptr.
const Building::LevelData* BuildingManager::GetLevelData(Building::Type type, int level) const {
    if (type == Building::Type::WAREHOUSE) {
        if (!gameData_) return nullptr;
        for (const auto& row : gameData_->levelDataWAREHOUSE)
            if (row.level == level) return &row;
        return nullptr;
    }
    const auto* table = Table(type);
    if (!table) return nullptr;
    for (const auto& row : *table)
        if (row.level == level) return &row;
    return nullptr;
}

// The pointers lead into the design tables themselves, in table order, and nothing is copied.
// Before SetData has run, both branches end in an empty list.
std::vector<const Building::LevelData*> BuildingManager::GetLevelList(Building::Type type) const {
    std::vector<const Building::LevelData*> list;
    if (type == Building::Type::WAREHOUSE && gameData_) {
        for (const auto& row : gameData_->levelDataWAREHOUSE) list.push_back(&row);
    } else if (const auto* table = Table(type)) {
        for (const auto& row : *table) list.push_back(&row);
    }
    return list;
}

bool BuildingManager::IsBuildingLevel(Building::Type type, int level) {
    if (type == Building::Type::NONE) return true;
    const Building::Data* data = GetData(type);
    // Asks for the usable level, because the saved one already counts an upgrade that is still
    // being built.
    return data && data->UsableLevel() >= level;
}

std::string BuildingManager::GetName(Building::Type type) const {
    return TextManager::Instance()->Get(TextFormat::Format(kNameFormat, KindName(type)));
}

std::string BuildingManager::GetDesc(Building::Type type) const {
    return TextManager::Instance()->Get(TextFormat::Format(kDescFormat, KindName(type)));
}

std::string BuildingManager::GetIndicatorName(Building::Type type) const {
    return TextManager::Instance()->Get(TextFormat::Format(kIndicatorNameFormat, KindName(type)));
}

// `building` selects the picture of the standing building: BuildingObject passes true for COMPLETE
// and PRODUCING, and false for NONE and BUILDING. Both lists are indexed by the kind's numeric
// value. A negative value turns into a huge index in the cast, so the single bounds check covers
// it and gives nullptr.
engine::SpritePtr BuildingManager::GetBuildingSprite(Building::Type type, bool building) const {
    const auto& sprites = building ? buildingSprite : buildingPrepareSprite;
    auto at = static_cast<size_t>(type);
    return at < sprites.size() ? sprites[at] : nullptr;
}

engine::SpritePtr BuildingManager::GetBuildingPopupSprite(Building::Type type) const {
    auto at = static_cast<size_t>(type);
    return at < buildingPopupSprite.size() ? buildingPopupSprite[at] : nullptr;
}

// Goes by the saved state alone, so a construction whose time is up still counts until
// CompleteBuild has run. The pointers lead into the registry's map and stay valid while other
// kinds are looked up.
std::vector<Building::Data*> BuildingManager::GetUpgradingBuildings() {
    std::vector<Building::Data*> list;
    for (auto type : order_)
        if (auto& d = buildingDatas[type]; d.currentData->state == Building::State::BUILDING)
            list.push_back(&d);
    return list;
}

std::vector<Building::Data*> BuildingManager::GetProducingBuildings() {
    std::vector<Building::Data*> list;
    for (auto type : order_)
        if (auto& d = buildingDatas[type]; d.currentData->state == Building::State::PRODUCING)
            list.push_back(&d);
    return list;
}

Building::Data* BuildingManager::GetNeedUpgradeBuilding() {
    const Building::Data* hq = GetData(Building::Type::HQ);
    int hqLevel = hq ? hq->currentData->level : 0;
    for (auto type : order_) {
        if (type == Building::Type::HQ) continue;
        auto& d = buildingDatas[type];
        // The saved level is already the target during an upgrade, so a level equal to the HQ's is
        // not enough by itself. With an HQ at 5, a farm at 4 is returned, and so is a farm being
        // built from 4 to 5, while a finished farm at 5 is passed over.
        if (d.currentData->level < hqLevel ||
            (d.currentData->state == Building::State::BUILDING && d.currentData->level == hqLevel))
            return &d;
    }
    return nullptr;
}

// --- Upgrade rules
// --------------------------------------------------------------------------------

bool BuildingManager::UpgradeAvailable(int currentLevel) {
    // Has a side effect: without an HQ row it opens a message, so it should be called in answer to
    // a player's action and not as a silent test.
    const Building::Data* hq = GetData(Building::Type::HQ);
    if (!hq || !hq->currentLevelData) {
        PopupManager::Instance()->Message(TextManager::Instance()->Get("need_hq_building"));
        return false;
    }
    // Compares with the level in the HQ's copied row, not with its saved level. An idle HQ with
    // row 3 lets a building at 2 rise to 3 and refuses one already at 3.
    return hq->currentData->state != Building::State::BUILDING &&
           currentLevel < hq->currentLevelData->level;
}

bool BuildingManager::HqUpgradeAvialable() {
    const Building::Data* hq = GetData(Building::Type::HQ);
    int hqLevel = hq ? hq->currentData->level : 0;
    for (auto type : order_) {
        if (type == Building::Type::HQ || type == Building::Type::NONE) continue;
        const auto& d = buildingDatas[type];
        // Unlike GetNeedUpgradeBuilding, a building under construction blocks here whatever its
        // level is. The HQ's own state is not looked at, and with no other building registered the
        // answer is true.
        if (d.currentData->level < hqLevel || d.currentData->state == Building::State::BUILDING)
            return false;
    }
    return true;
}

// --- Starting work
// --------------------------------------------------------------------------------

bool BuildingManager::StartBuilding(Building::Data& data) {
    // The game manager decides and changes the record. Drawing follows only after success, so a
    // refused start leaves the building object as it was.
    if (!GameManager::Instance()->Build(data)) return false;
    Refresh(data);
    return true;
}

bool BuildingManager::StartBuilding(Building::Data& data,
                                    const std::vector<Character::Data>& buildCharacters) {
    if (!GameManager::Instance()->Build(data, buildCharacters)) return false;
    Refresh(data);
    return true;
}

bool BuildingManager::StartProduce(Building::Data& data,
                                   const std::vector<Character::Data>& produceCharacters,
                                   const ProductTimeList::Data& timeData) {
    if (!GameManager::Instance()->Produce(data, produceCharacters, timeData)) return false;
    Refresh(data);
    return true;
}

bool BuildingManager::StartProduceObstacle(Building::Data& buildingData,
                                           const Obstacle::ModelData& obstacleData) {
    if (!GameManager::Instance()->Produce(buildingData, obstacleData)) return false;
    Refresh(buildingData);
    return true;
}

bool BuildingManager::StartProduceObstacle(Building::Data& buildingData,
                                           const Obstacle::ModelData& obstacleData,
                                           const std::vector<Character::Data>& produceCharacters) {
    if (!GameManager::Instance()->Produce(buildingData, obstacleData, produceCharacters))
        return false;
    Refresh(buildingData);
    return true;
}

// --- Finishing work
// -------------------------------------------------------------------------------

void BuildingManager::CompleteBuild(Building::Data& data) {
    Building::CurrentData& c = *data.currentData;
    // Callers may try at any moment, since work that is not due, or already completed, returns
    // here without a change.
    if (c.state != Building::State::BUILDING || GameClock::CurrentTime() < c.finishTime) return;
    // Leaving BUILDING makes a repeated call return at the check above. It also has to precede the
    // refresh, where BuildingObject sees COMPLETE following BUILDING and plays its completion
    // tween.
    c.state = Building::State::COMPLETE;
    c.workerCount = 0;
    // The row copies still belong to the time before completion, so they are taken again before
    // the building is drawn and the game manager is told.
    SetLevelRows(data);
    Refresh(data);
    GameManager::Instance()->CompleteBuild(data);
}

void BuildingManager::CompleteProduce(Building::Data& data) {
    Building::CurrentData& c = *data.currentData;
    if (c.state != Building::State::PRODUCING || GameClock::CurrentTime() < c.finishTime) return;
    c.state = Building::State::COMPLETE;
    GameManager* gm = GameManager::Instance();
    // A factory's batch is not charged as a resource here; the other kinds add c.amount of their
    // product.
    if (data.modelData.type != Building::Type::FACTORY) {
        // The display adds the batch when its icons arrive; without one it is added at once.
        if (gm->gameUIManager) {
            // The start point for the icons is null when the view has no building object.
            engine::Transform* from = data.obj ? &data.obj->transform() : nullptr;
            gm->gameUIManager->ChargeResource(data.modelData.productType, c.amount, from,
                                              engine::Camera::main());
        } else {
            gm->ChargeResource(data.modelData.productType, c.amount);
        }
    }
    if (PlayerData* p = gm->GetPlayerData()) {
        // Frees each survivor whose `working` holds this building's id; 0 marks a survivor as
        // unassigned. The mark is cleared before the town and the game manager are called, so they
        // see the survivor as free.
        for (auto& [id, survivor] : p->characterDatas) {
            if (survivor.working != data.id) continue;
            survivor.working = 0;
            if (TownManager::HasInstance()) TownManager::Instance()->PatrolCharacter(id);
            // A temporary view with just the id and the record filled in. It points at the saved
            // survivor, so changes made through it reach the player's record.
            Character::Data view;
            view.id = id;
            view.currentData = &survivor;
            gm->ReturnDeployCharacter(view);
        }
    }
    c.workerCount = 0;
    gm->CompleteProduce(data);
    // Refreshes last, so the object draws the record as it stands after the workers have left and
    // the game manager has handled the completion.
    Refresh(data);
}

int BuildingManager::GetCoinCompleteCost(int64_t time) const {
    // With the default settings of 60, 60 and 1, a remaining time of 60 costs 0, 61 costs 1, 180
    // costs 2 and 181 costs 3. Overdue work gives a negative difference and is free.
    int64_t d = time - freeCompleteTime;
    if (d <= 0) return 0;
    // Guards the division below against a step of zero.
    if (coinCompleteTime <= 0) {
        engine::Debug::LogError(
            "BuildingManager: coinCompleteTime must be above 0; finishing is free");
        return 0;
    }
    // Integer division rounded up: any remainder adds one more started step. The product is formed
    // in 64 bits and capped, so a very long time cannot wrap into a negative price.
    int64_t q = d / coinCompleteTime;
    if (d - q * coinCompleteTime > 0) ++q;
    return static_cast<int>(std::min<int64_t>(q * coinCompleteCost, INT32_MAX));
}

bool BuildingManager::CoinComplete(Building::Data& data) {
    Building::CurrentData& c = *data.currentData;
    int64_t now = GameClock::CurrentTime();
    int64_t remain = c.finishTime - now;
    int price = GetCoinCompleteCost(remain);
    // UseCoin is not called for a price of 0. This check comes before any change to the record, so
    // a refusal leaves the work running as it was.
    if (price > 0 && !GameManager::Instance()->UseCoin(price)) return false;  // free in time
    // CompleteBuild and CompleteProduce refuse work that is not due, so the finish time is moved
    // to now before either is called.
    c.finishTime = now;
    if (c.state == Building::State::BUILDING) {
        // Reported before completion, while the record still has its running state, and with the
        // time and price as they were when the player paid.
        FBANManager::Instance()->CoinCompleteBuild(data, remain, price);
        CompleteBuild(data);
    } else if (c.state == Building::State::PRODUCING) {
        PlayerData* p = CurrentRecord();
        FBANManager::Instance()->CoinCompleteProduce(data, p ? p->currentProduceObstalce : 0,
                                                     remain, price);
        CompleteProduce(data);
    }
    return true;
}

void BuildingManager::FastProcessing(Building::Data& data) {
    Building::CurrentData& c = *data.currentData;
    // Taken before the cut, so the report carries the time that was left when the advert was used.
    int64_t remain = c.finishTime - GameClock::CurrentTime();
    if (data.modelData.type == Building::Type::FACTORY && c.state == Building::State::PRODUCING) {
        PlayerData* p = CurrentRecord();
        FBANManager::Instance()->AdvertiseFastProduce(data, p ? p->currentProduceObstalce : 0,
                                                      remain);
    } else {
        FBANManager::Instance()->AdvertiseFastBuilding(data, remain);
    }
    // With the default of 600, work with 900 seconds left keeps running with 300, while work with
    // 500 left is now 100 seconds overdue and completes below.
    c.finishTime -= advertiseFastTime;
    if (GameClock::CurrentTime() < c.finishTime) return;
    if (c.state == Building::State::BUILDING)
        CompleteBuild(data);
    else if (c.state == Building::State::PRODUCING)
        CompleteProduce(data);
}

// --- Storage caps
// ---------------------------------------------------------------------------------

const Building::WareHouseData* BuildingManager::WarehouseEntry(bool& exact) const {
    // Level 0 applies when there is no player record or no saved warehouse. A warehouse under
    // construction keeps the caps of the level below its target: saved level 4 while BUILDING uses
    // entry 3.
    exact = false;
    if (warehouseDatas.empty()) return nullptr;
    int level = 0;
    if (const PlayerData* p = CurrentRecord()) {
        auto it = p->buildingDatas.find(kWarehouseId);
        if (it != p->buildingDatas.end())
            level = it->second.state == Building::State::BUILDING ? it->second.level - 1
                                                                  : it->second.level;
    }
    for (const auto& w : warehouseDatas)
        if (w.level == level) {
            exact = true;
            return &w;
        }
    // No entry matches, so the last one in the list answers and `exact` stays false. The gap
    // filling in SetWarehouseData keeps levels within the limit from getting here.
    return &warehouseDatas.back();
}

int BuildingManager::MaxResource(Resource::Type type) const {
    bool exact = false;
    const Building::WareHouseData* w = WarehouseEntry(exact);
    if (!w) return 0;
    // Per-type limits count only for an exact level match. A fallback entry, or a type missing
    // from the list, gets the general `resource` cap, and an empty configuration gives 0.
    if (exact)
        for (const auto& limit : w->resourceLimit)
            if (limit.type == type) return limit.limit;
    return w->resource;
}

int BuildingManager::MaxMechanic() const {
    bool exact = false;
    const Building::WareHouseData* w = WarehouseEntry(exact);
    return w ? w->mechanic : 0;
}

// --- Hospital
// -------------------------------------------------------------------------------------

int BuildingManager::GetBedAmount() {
    // Returning early on an empty list also keeps std::clamp from getting an upper bound below its
    // lower one.
    if (bedSlots.empty()) return 0;
    const Building::Data* hospital = GetData(Building::Type::HOSPITAL);
    int level = hospital ? hospital->currentData->level : 0;
    // bedSlots is indexed by hospital level, and a level past the end uses the last entry. With
    // {0, 2, 4}, level 1 opens 2 beds and level 5 opens 4.
    level = std::clamp(level, 0, static_cast<int>(bedSlots.size()) - 1);
    return bedSlots[static_cast<size_t>(level)];
}

int BuildingManager::GetTotalBedAmount() const {
    // Takes the last entry as the total, which relies on the bed count not falling as the level
    // rises.
    return bedSlots.empty() ? 0 : bedSlots.back();
}

int BuildingManager::GetBedSlotLevel(int idx) const {
    for (size_t level = 0; level < bedSlots.size(); ++level)
        if (bedSlots[level] >= idx + 1) return static_cast<int>(level);
    return -1;
}

int BuildingManager::GetBedUseFood(int idx) const {
    if (bedUseFoods.empty()) return 0;
    // Beds past the end of the list cost as much as the last one listed.
    idx = std::clamp(idx, 0, static_cast<int>(bedUseFoods.size()) - 1);
    return bedUseFoods[static_cast<size_t>(idx)];
}

int BuildingManager::GetHealTotalTime(const Character::Data& data) {
    // A survivor without a record counts as having 0 hit points, which gives the time of a full
    // heal.
    int current = data.currentData ? data.currentData->currentHp : 0;
    int64_t missing = int64_t{data.statData.hp} - current;
    if (missing <= 0) return 0;
    // A time of 0 would free the bed at once: without a usable row nobody heals.
    const Building::Data* hospital = GetData(Building::Type::HOSPITAL);
    if (!hospital || !hospital->currentLevelData) return kNoHealing;
    const Building::LevelData& row = *hospital->currentLevelData;
    // Both values have to be above 0, because one is the divisor of the rate and the rate is the
    // divisor of the time.
    if (row.productTime <= 0 || row.productAmount <= 0) return kNoHealing;
    float rate = static_cast<float>(row.productAmount) / static_cast<float>(row.productTime);
    // An amount of 1 per 2 seconds is a rate of 0.5, so 30 missing hit points take 60 seconds;
    // fractions are rounded down.
    double seconds = std::floor(static_cast<float>(missing) / rate);
    // A real time is capped one below kNoHealing, so a very long heal is not mistaken for a
    // hospital that heals nobody.
    return seconds >= kNoHealing ? kNoHealing - 1 : static_cast<int>(seconds);
}

int BuildingManager::GetHealRemainTime(const Character::Data& data, int64_t startTime) {
    int total = GetHealTotalTime(data);
    if (total == kNoHealing) return kNoHealing;
    // A total of 120 with a start at 1000 leaves 70 when the clock shows 1050. The sum is formed
    // in 64 bits, and the upper bound again stays one below kNoHealing.
    int64_t remain = total + startTime - GameClock::CurrentTime();
    return static_cast<int>(std::clamp<int64_t>(remain, INT32_MIN, INT32_MAX - 1));
}

// --- Registration
// ---------------------------------------------------------------------------------

ENGINE_COMPONENT(BuildingManager, "BuildingManager", ENGINE_FIELD(BuildingManager, buildingSprite),
                 ENGINE_FIELD(BuildingManager, buildingPrepareSprite),
                 ENGINE_FIELD(BuildingManager, buildingPopupSprite),
                 ENGINE_FIELD(BuildingManager, freeCompleteTime),
                 ENGINE_FIELD(BuildingManager, coinCompleteTime),
                 ENGINE_FIELD(BuildingManager, coinCompleteCost),
                 ENGINE_FIELD(BuildingManager, advertiseFastTime),
                 ENGINE_FIELD(BuildingManager, bedSlots),
                 ENGINE_FIELD(BuildingManager, bedUseFoods),
                 ENGINE_FIELD(BuildingManager, bedWaitSlots),
                 ENGINE_FIELD(BuildingManager, warehouseDatas));

}  // namespace vosk
