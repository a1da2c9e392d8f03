/*
 * Edits the owned mechanics and skill counts directly inside the player record. Methods that add
 * or remove an owned mechanic change the list first and then set the MECHANIC stock from its size.
 * Model facts come from the mechanic store or, failing that, the design table, and feed the hit
 * points, sale price and storage total. Delivering a new mechanic saves the game; the other edits
 * here leave saving to whoever calls them.
 */
#include "game/Mechanics.h"

#include <algorithm>
#include <cmath>

#include "battle/ObstacleManager.h"
#include "foundation/DevLog.h"
#include "foundation/JsonRecord.h"
#include "game/DeployData.h"
#include "game/GameData.h"
#include "game/PlayerData.h"
#include "game/RecordKeeper.h"
#include "platform/core/Log.h"
#include "services/FBANManager.h"
#include "town/Building.h"

namespace vosk {

PlayerData* Mechanics::Player() const {
    return records_.playerData().get();
}

// The result points into a table owned elsewhere, so use it at once rather than keep it. An
// unknown id gives nullptr, which callers have to test.
const Obstacle::ModelData* Mechanics::Model(int modelId) const {
    if (ObstacleManager::HasInstance())
        if (const Obstacle::ModelData* m = ObstacleManager::Instance()->GetModelData(modelId))
            return m;
    // Before the store has its table (or outside the town) the design table answers.
    if (const std::shared_ptr<GameData>& design = records_.gameData())
        for (const auto& m : design->obstacleDatas)
            if (m.id == modelId) return &m;
    return nullptr;
}

void Mechanics::SyncMechanicCount(PlayerData& p) {
    // Written from the size rather than adjusted by one, so a repeated call does no harm.
    p.hasResources[Resource::Type::MECHANIC] = static_cast<int>(p.obstacleDatas.size());
    if (SkillCountView* view = view_()) view->UpdateResourceUI(&p);
}

void Mechanics::SyncMechanicCount() {
    if (PlayerData* p = Player()) SyncMechanicCount(*p);
}

// --- Owned mechanics --------------------------------------------------------------------------

Obstacle::CurrentData* Mechanics::ChargeObstacle(int modelId) {
    PlayerData* p = Player();
    const Obstacle::ModelData* model = Model(modelId);
    if (!p || !model) {
        engine::Debug::LogError(
            "GameManager.ChargeObstacle: no " +
            std::string(p ? "mechanic model " + std::to_string(modelId) : "player record") +
            "; nothing added");
        return nullptr;
    }
    Obstacle::CurrentData owned;
    owned.id = GetObstacleID();
    owned.modelId = model->id;
    owned.currentHp = owned.maxHp = model->hp;
    DevLog::Log("ChargeObstacle   " + std::to_string(modelId) + "//" + std::to_string(owned.id));
    p->obstacleDatas.push_back(owned);
    int id = owned.id;
    // The stock is set before the save so that the saved record agrees with its list.
    SyncMechanicCount(*p);
    records_.SaveGame();
    ObstacleManager::Instance()->SetCurrentData(p->obstacleDatas);
    // The store may have removed destroyed entries, which moves the rest: find it again.
    return GetCurrentObstacleData(id);
}

void Mechanics::ChargeObstacle() {
    PlayerData* p = Player();
    if (!p) return;
    int modelId = p->currentProduceObstalce;
    // Emptied before the delivery, because the delivery saves: the saved record then holds the new
    // mechanic and no longer the finished order.
    p->currentProduceObstalce = 0;
    ChargeObstacle(modelId);
}

// Looks through the whole list because it is not sorted by id: a repaired mechanic returns at the
// end under its old id. Ids 0, 4 and 2 give 5; with 4 dropped they give 3. An id is thus unique
// among the mechanics owned now, but one that was removed can be given out again.
int Mechanics::GetObstacleID() const {
    const PlayerData* p = Player();
    if (!p || p->obstacleDatas.empty()) return 0;
    int top = p->obstacleDatas.front().id;
    for (const auto& o : p->obstacleDatas) top = std::max(top, o.id);
    return top + 1;
}

std::deque<Obstacle::CurrentData>& Mechanics::GetCurrentObstacleDatas() {
    static std::deque<Obstacle::CurrentData> none;
    PlayerData* p = Player();
    if (!p) {
        // This list is shared by all calls made without a record, so entries a caller put into it
        // earlier are thrown away.
        none.clear();
        return none;
    }
    return p->obstacleDatas;
}

Obstacle::CurrentData* Mechanics::GetCurrentObstacleData(int id) {
    PlayerData* p = Player();
    if (!p) return nullptr;
    for (auto& o : p->obstacleDatas)
        if (o.id == id) return &o;
    return nullptr;
}

int Mechanics::GetObstacleAmount(int modelId) const {
    const PlayerData* p = Player();
    if (!p) return 0;
    return static_cast<int>(std::count_if(p->obstacleDatas.begin(), p->obstacleDatas.end(),
                                          [&](const auto& o) { return o.modelId == modelId; }));
}

void Mechanics::UpdateMechanicItem(const Obstacle::CurrentData& data) {
    PlayerData* p = Player();
    if (!p) return;
    int id = data.id, hp = data.currentHp;  // `data` may be one of the entries
    for (auto& o : p->obstacleDatas)
        if (o.id == id) o.currentHp = hp;
}

void Mechanics::SellMechanicItem(const Obstacle::CurrentData& data) {
    float share = data.maxHp > 0 ? static_cast<float>(data.currentHp) / data.maxHp : 0.f;
    // Reported before the removal, since `data` may be the very entry that DropMechanic erases.
    FBANManager::Instance()->SellMechanic(data.modelId, share);
    DropMechanic(data);
}

void Mechanics::DropMechanic(const Obstacle::CurrentData& data) {
    PlayerData* p = Player();
    if (!p) return;
    int id = data.id;  // `data` may be the entry erased below
    auto it = std::find_if(p->obstacleDatas.begin(), p->obstacleDatas.end(),
                           [&](const auto& o) { return o.id == id; });
    if (it != p->obstacleDatas.end()) p->obstacleDatas.erase(it);
    for (auto& [key, cell] : p->currentDeck)
        if (cell.type == DeployType::MECHANIC && cell.deployId == id) {
            // Only the type is reset and the old id stays in the cell, so an id counts only after
            // the type has been checked, as the condition above does.
            cell.type = DeployType::NONE;
            break;
        }
    SyncMechanicCount(*p);
}

// Unlike DropMechanic, this leaves the deck cells as they are.
void Mechanics::RemoveMechanic(int id) {
    PlayerData* p = Player();
    if (!p) return;
    auto it = std::find_if(p->obstacleDatas.begin(), p->obstacleDatas.end(),
                           [&](const auto& o) { return o.id == id; });
    int index = it == p->obstacleDatas.end()
                    ? -1
                    : static_cast<int>(std::distance(p->obstacleDatas.begin(), it));
    DevLog::Log("RemoveMechanic   " + std::to_string(id) + "//" + std::to_string(index));
    if (index < 0) return;
    p->obstacleDatas.erase(it);
    SyncMechanicCount(*p);
}

// Works on its own copy, so the caller's entry keeps its old hit points. The copy joins the end of
// the list under its old id. A cell named in `deploy` is created when the deck lacks it; an empty
// `deploy` touches no cell.
void Mechanics::RepairMechanic(Obstacle::CurrentData data) {
    PlayerData* p = Player();
    if (!p) return;
    data.currentHp = data.maxHp;
    p->obstacleDatas.push_back(data);
    if (!data.deploy.empty()) {
        auto cell = p->currentDeck.find(data.deploy);
        if (cell == p->currentDeck.end())
            cell = p->currentDeck.emplace(data.deploy, DeployData(data.deploy)).first;
        cell->second.type = DeployType::MECHANIC;
        cell->second.deployId = data.id;
    }
    SyncMechanicCount(*p);
}

int Mechanics::GetMechanicSellCost(const Obstacle::CurrentData& data) const {
    const Obstacle::ModelData* model = Model(data.modelId);
    if (!model || data.maxHp <= 0) return 0;
    int level = HQLevel();
    float iron = static_cast<float>(model->resourceIron);
    // Above level 1 the iron is first divided by 1.4 for each further level, and each part is
    // rounded up on its own. At level 2, iron 200 gives 71.4, so 72; a produce time of 250 gives
    // 3. The full price is 72 + 72 + 3 = 147, and at half the hit points 73.5, paid as 74.
    float half =
        level > 1
            ? std::ceil(iron / std::pow(resourceLevelRate, static_cast<float>(level - 1)) * 0.5f)
            : std::ceil(iron * 0.5f);
    float timePart = std::ceil(static_cast<float>(model->produceTime) * 0.01f);
    float share = static_cast<float>(data.currentHp) / static_cast<float>(data.maxHp);
    return std::max(0, static_cast<int>(std::ceil(share * (half + half + timePart))));
}

int Mechanics::GetMechanicStorageCount() const {
    const PlayerData* p = Player();
    if (!p) return 0;
    int total = 0;
    for (const auto& owned : p->obstacleDatas)
        if (const Obstacle::ModelData* m = Model(owned.modelId)) total += m->storage_amount;
    return total;
}

// --- Skills -----------------------------------------------------------------------------------

void Mechanics::ChargeSkill(SkillType type, int num) {
    PlayerData* p = Player();
    if (!p) return;
    // A skill not yet in the map starts from 0.
    p->hasSkill[type] += num;
    if (SkillCountView* view = view_()) view->UpdateSkillButton(p);
}

bool Mechanics::UseSkill(SkillType type) {
    PlayerData* p = Player();
    if (!p) return false;
    // Looked up with find, since indexing would add an entry for a skill the player never had.
    auto it = p->hasSkill.find(type);
    if (it == p->hasSkill.end() || it->second <= 0) return false;
    --it->second;
    return true;
}

int Mechanics::GetSkillCost(SkillType type) const {
    switch (type) {
        case SkillType::AIR_DROP:
            return skillCostAirDrop;
        case SkillType::PIG:
            return skillCostPig;
        case SkillType::GROUND_FLAME:
            return skillCostGroundFlame;
        default:
            return 0;
    }
}

std::string Mechanics::GetSkillSpritePath(SkillType type) {
    return "Graphics/skill/" + json::KeyToText(type);
}

engine::SpritePtr Mechanics::GetSkillSprite(SkillType type) const {
    return engine::Sprite::Load(GetSkillSpritePath(type));
}

// Level 0, which HQLevel returns when there is no headquarters, makes the result 0.
int Mechanics::GetSkillLevelStat(int defaultStat, int level) {
    return static_cast<int>(std::lround(static_cast<double>(defaultStat) * level));
}

int Mechanics::HQLevel() const {
    const PlayerData* p = Player();
    if (!p) return 0;
    auto it = p->buildingDatas.find(static_cast<int>(Building::Type::HQ));
    return it == p->buildingDatas.end() ? 0 : it->second.level;
}

}  // namespace vosk
