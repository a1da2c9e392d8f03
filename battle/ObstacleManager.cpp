/*
 * Keeps two sets of lookups: the model table with its level chains, and pointers into the player's
 * owned mechanics. SetModelData fills the first, SetCurrentData the second, and Relink rebuilds
 * the pointers whenever a removal may have moved the entries. UpdateData lists the mechanics lost
 * in a battle, after which either ClearDestroyed removes them or Repair forgets the list. The
 * research questions compare a chain's rows with the level stored in the player record under the
 * chain's path.
 */
#include "battle/ObstacleManager.h"

#include <algorithm>
#include <unordered_set>

#include "battle/BattleManager.h"
#include "battle/DeployManager.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/QuestManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace vosk {

// --- Loading and lookups ----------------------------------------------------------------------

void ObstacleManager::SetModelData(const std::vector<Obstacle::ModelData>& datas) {
    engine::Debug::Log("ObstacleManager.SetModelData");
    // The lookups hand out pointers into these tables, so a pointer taken before this call must
    // not be used after it.
    models_ = datas;
    obstacleModelDatas.clear();
    obstacleUnlockModelDatas.clear();
    chainIndex_.clear();
    for (const auto& m : models_) {
        // When two rows share an id the later one wins here, while the table and the chain keep
        // both.
        obstacleModelDatas[m.id] = m;
        // The size is the index the new chain is about to get. Rows with paths A, B, A give A
        // index 0 and B index 1, and the third row joins chain 0.
        auto [it, fresh] = chainIndex_.emplace(m.path, obstacleUnlockModelDatas.size());
        if (fresh)
            obstacleUnlockModelDatas.emplace_back(m.path, std::vector<Obstacle::ModelData>{});
        obstacleUnlockModelDatas[it->second].second.push_back(m);
    }
}

const Obstacle::ModelData* ObstacleManager::GetModelData(int id) const {
    auto it = obstacleModelDatas.find(id);
    return it == obstacleModelDatas.end() ? nullptr : &it->second;
}

const std::vector<Obstacle::ModelData>* ObstacleManager::GetChain(const std::string& path) const {
    auto it = chainIndex_.find(path);
    return it == chainIndex_.end() ? nullptr : &obstacleUnlockModelDatas[it->second].second;
}

void ObstacleManager::SetCurrentData(std::deque<Obstacle::CurrentData>& datas) {
    owned_ = &datas;
    Relink();
    // The ids are collected first because RemoveForGood rebuilds the very map this loop walks.
    std::vector<int> wrecks;
    for (const auto& [id, entry] : obstacleCurrentDatas)
        if (entry->currentHp == 0) wrecks.push_back(id);
    if (!wrecks.empty()) RemoveForGood(wrecks);
    // A record saved while the count was kept beside the list is set right at load.
    if (GameManager::HasInstance())
        if (PlayerData* p = GameManager::Instance()->GetPlayerData();
            p && &p->obstacleDatas == &datas)
            GameManager::Instance()->mechanics().SyncMechanicCount();
}

// The map is rebuilt from the list whole. If two entries share an id, emplace keeps the first;
// without a list the lookup stays empty.
void ObstacleManager::Relink() {
    obstacleCurrentDatas.clear();
    if (!owned_) return;
    for (auto& entry : *owned_) obstacleCurrentDatas.emplace(entry.id, &entry);
}

void ObstacleManager::RemoveForGood(const std::vector<int>& ids) {
    if (!GameManager::HasInstance()) return;
    GameManager* gm = GameManager::Instance();
    for (int id : ids) {
        // The sale before this one may have moved the entries, so the pointers are taken anew for
        // each id. An id no longer owned is passed over.
        Relink();
        // Sold for nothing: the sale is what analytics hears of a wreck.
        if (Obstacle::CurrentData* entry = GetCurrentData(id)) gm->SellMechanicItem(*entry);
    }
    Relink();
}

// The pointer leads into the player record and holds only until the next removal.
Obstacle::CurrentData* ObstacleManager::GetCurrentData(int id) const {
    auto it = obstacleCurrentDatas.find(id);
    return it == obstacleCurrentDatas.end() ? nullptr : it->second;
}

const std::vector<engine::SpritePtr>* ObstacleManager::GetAnimationSprites(
    const std::string& path) const {
    for (const auto& s : spriteDatas)
        if (s.path == path) return &s.sprites;
    return nullptr;
}

const std::vector<engine::SpritePtr>* ObstacleManager::GetAnimationSprites(int modelId) const {
    const Obstacle::ModelData* m = GetModelData(modelId);
    return m ? GetAnimationSprites(m->path) : nullptr;
}

// --- Deck and battle --------------------------------------------------------------------------

std::vector<Obstacle::CurrentData*> ObstacleManager::GetDeployAvailableDatas() {
    engine::Debug::Log("GetDeployAvailableDatas  " + std::to_string(obstacleCurrentDatas.size()));
    DeployManager* deck = DeployManager::Instance();
    std::vector<Obstacle::CurrentData*> result;
    for (const auto& [id, entry] : obstacleCurrentDatas) {
        // The deck decides: a cell it does not confirm for this mechanic is cleared, and the next
        // test can then list the mechanic in the same pass.
        if (!entry->deploy.empty() && !deck->IsDeploy(entry->deploy, DeployType::MECHANIC, id))
            entry->deploy.clear();
        if (entry->deploy.empty() && entry->currentHp > 0) result.push_back(entry);
    }
    // A mechanic whose model is unknown counts as level 0.
    auto level = [this](const Obstacle::CurrentData* e) {
        const Obstacle::ModelData* m = GetModelData(e->modelId);
        return m ? m->level : 0;
    };
    // The map is walked by rising id and the sort is stable, so equal levels stay in id order: ids
    // 1, 2, 4 with levels 2, 3, 2 come out as 2, 1, 4.
    std::stable_sort(result.begin(), result.end(),
                     [&](auto* a, auto* b) { return level(a) > level(b); });
    return result;
}

Character* ObstacleManager::GetObstacle(const std::string& path) {
    // Outside a battle, or without a battlefield object, the body is requested with no parent.
    engine::Transform* parent = nullptr;
    if (BattleManager::HasInstance())
        if (engine::GameObject* field = BattleManager::Instance()->battleTransform.get())
            parent = &field->transform();
    return obstaclePooler.Get(path, parent);
}

void ObstacleManager::PutObstacle(Character* obstacle) {
    if (!obstacle) return;
    obstacle->gameObject()->SetActive(false);
    obstaclePooler.Put(obstacle);
}

void ObstacleManager::RemoveDeploy(Character* obstacle) {
    if (!obstacle) return;
    if (const Character::Data* data = obstacle->GetData()) {
        // The id is copied before the record is touched, since the steps below still need it once
        // the entry is gone.
        int id = data->id;
        if (Obstacle::CurrentData* entry = GetCurrentData(id)) entry->deploy.clear();
        if (!obstacle->alive) {
            // The lookup forgets the mechanic before the record drops it, and Relink then renews
            // the pointers to the ones that remain.
            obstacleCurrentDatas.erase(id);
            // The body's pointer into the record goes stale with the removal.
            obstacle->SetObstacleData(nullptr);
            if (GameManager::HasInstance()) GameManager::Instance()->RemoveMechanic(id);
            Relink();
        }
    }
    PutObstacle(obstacle);
}

void ObstacleManager::UpdateData(const Character::Data& data) {
    Obstacle::CurrentData* entry = GetCurrentData(data.id);
    if (!entry) return;
    // A body without current data counts as having no hit points left, so its mechanic is listed
    // as destroyed.
    int hp = data.currentData ? data.currentData->currentHp : 0;
    if (hp > 0) {
        entry->currentHp = hp;
        if (GameManager::HasInstance()) GameManager::Instance()->UpdateMechanicItem(*entry);
    } else if (std::find(destroyed.begin(), destroyed.end(), data.id) == destroyed.end()) {
        // The zero is not written here; the id is only listed, which leaves the choice between
        // removal and repair open. The search above keeps a second report from listing it twice.
        destroyed.push_back(data.id);
    }
}

void ObstacleManager::ClearDestroyed() {
    RemoveForGood(destroyed);
    // The list is taken again from the player record, which also removes entries stored with 0 hit
    // points and corrects the mechanic count.
    if (GameManager::HasInstance())
        if (PlayerData* p = GameManager::Instance()->GetPlayerData())
            SetCurrentData(p->obstacleDatas);
    // Emptied last, because RemoveForGood reads this same vector by reference.
    destroyed.clear();
}

void ObstacleManager::Repair() {
    // ClearDestroyed removes by this list, so emptying it is what spares the mechanics.
    destroyed.clear();
}

void ObstacleManager::SellMechanicItem(const Obstacle::CurrentData& data) {
    GameManager* gm = GameManager::Instance();
    const Obstacle::ModelData* model = GetModelData(data.modelId);
    // The price is worked out once and captured by the callback, so the player is paid the sum the
    // box showed.
    int price = gm->GetMechanicSellCost(data);
    std::string name = model ? TextManager::Get(model->name) : std::string();
    std::string text =
        TextFormat::Format(TextManager::Get("sell_mechanic"), name, TextFormat::Thousands(price));
    int id = data.id;  // the box may outlive the entry
    // The answer may come after this manager is gone; the Ref lets the callback notice.
    engine::Ref<ObstacleManager> self(this);
    PopupManager::Instance()->Message(text, true, [self, id, price](bool yes) {
        if (!yes || !self || !GameManager::HasInstance()) return;
        // The box can stay open across a battle or a second sale of the same mechanic: only a
        // mechanic still owned is sold, and paid once.
        Obstacle::CurrentData* entry = self->GetCurrentData(id);
        if (!entry) return;
        GameManager* gm = GameManager::Instance();
        // Only the lookup's pointer goes here. `entry` still leads into the player record and is
        // good for the sale, but must not be used after it.
        self->obstacleCurrentDatas.erase(id);
        gm->SellMechanicItem(*entry);
        self->Relink();
        PopupManager::Instance()->UpdateCurrentPopup();
        if (price > 0) gm->ChargeCoin(price);
        if (GameUIManager* hud = gm->gameUIManager.get())
            hud->UpdateResourceUI(gm->GetPlayerData());
        QuestManager::Instance()->CheckDailyQuest(Quest::Type::MECHANIC_SELL, 0, 1);
    });
}

// --- Research ---------------------------------------------------------------------------------

const int* ObstacleManager::ResearchLevel(const std::string& path) const {
    // Null means no research on this path, which callers tell apart from a stored level, even a
    // level of 0.
    if (!GameManager::HasInstance()) return nullptr;
    const PlayerData* p = GameManager::Instance()->GetPlayerData();
    if (!p) return nullptr;
    auto it = p->researchObjects.find(path);
    return it == p->researchObjects.end() ? nullptr : &it->second;
}

std::vector<const Obstacle::ModelData*> ObstacleManager::GetFactoryList() const {
    std::vector<const Obstacle::ModelData*> out;
    for (const auto& [path, chain] : obstacleUnlockModelDatas) {
        // A chain is created together with its first row, so front() always exists. For levels 1,
        // 2, 3 and research 2 the second row replaces it; a research level without a row leaves
        // the first.
        const Obstacle::ModelData* chosen = &chain.front();
        if (const int* r = ResearchLevel(path))
            for (const auto& m : chain) {
                if (m.level < *r) continue;
                if (m.level == *r) {
                    chosen = &m;
                    break;
                }
            }
        out.push_back(chosen);
    }
    return out;
}

bool ObstacleManager::IsCompleteResearch(const Obstacle::ModelData& data) const {
    const int* r = ResearchLevel(data.path);
    // Research at level 2 covers the models of levels 1 and 2 alike, but not level 3.
    return r && *r >= data.level;
}

const Obstacle::ModelData* ObstacleManager::GetNextResearchData(
    const Obstacle::ModelData& data) const {
    const std::vector<Obstacle::ModelData>* chain = GetChain(data.path);
    if (!chain) return nullptr;
    if (!IsCompleteResearch(data)) {
        for (const auto& m : *chain)
            if (m.id == data.id) return &m;
        // The fallback is the caller's own object, so the pointer lives no longer than that
        // argument.
        return &data;
    }
    // The first higher row in table order is taken, so a chain's rows need to be in rising level
    // order for this to be the next level.
    for (const auto& m : *chain)
        if (m.level > data.level) return &m;
    return nullptr;
}

std::vector<const Obstacle::ModelData*> ObstacleManager::GetResearchedDatas(
    Obstacle::Type type) const {
    std::vector<const Obstacle::ModelData*> out;
    for (const auto& [path, chain] : obstacleUnlockModelDatas) {
        const int* r = ResearchLevel(path);
        if (!r) continue;
        for (const auto& m : chain) {
            // A chain is taken to hold one type, so a first row of another type rules out the
            // whole chain.
            if (m.type != type) break;
            if (m.level < *r) continue;
            if (m.level == *r) {
                out.push_back(&m);
                break;
            }
        }
    }
    return out;
}

// A chain without research gives its first row the factory level unlocks. Otherwise it gives the
// researched row and the first higher one unlocked. With levels 1, 2, 3 unlocking at 1, 3, 5 and
// research 1, factory level 3 gives levels 1 and 2, and factory level 2 gives level 1 alone.
std::vector<const Obstacle::ModelData*> ObstacleManager::GetResearchAvailabeDatas(
    int factoryLevel) const {
    std::vector<const Obstacle::ModelData*> out;
    for (const auto& [path, chain] : obstacleUnlockModelDatas) {
        const int* r = ResearchLevel(path);
        for (const auto& m : chain) {
            if (!r) {
                if (m.unlockLevel <= factoryLevel) {
                    out.push_back(&m);
                    break;
                }
                continue;
            }
            if (m.level == *r) {
                out.push_back(&m);
            } else if (m.level > *r && m.unlockLevel <= factoryLevel) {
                out.push_back(&m);
                break;
            }
        }
    }
    return out;
}

// Each chain gives its last unlocked row and the first locked one after it. With rows unlocking at
// 1, 3, 5 and factory level 3, the list goes from the first row to the second, then gains the
// third.
std::vector<const Obstacle::ModelData*> ObstacleManager::GetProduceAvailableList(
    int factoryLevel) const {
    std::vector<std::pair<std::string, std::vector<const Obstacle::ModelData*>>> lists;
    std::unordered_map<std::string, size_t> index;
    std::unordered_set<std::string> closed;
    for (const auto& m : models_) {
        if (closed.count(m.path)) continue;
        auto [it, fresh] = index.emplace(m.path, lists.size());
        if (fresh) lists.emplace_back(m.path, std::vector<const Obstacle::ModelData*>{});
        auto& list = lists[it->second].second;
        if (m.unlockLevel > factoryLevel) {
            // The first locked row closes the chain, so later rows of that path are ignored.
            closed.insert(m.path);
            list.push_back(&m);
        } else {
            // Each further unlocked row replaces the one before, so at most one unlocked row per
            // chain remains.
            list.assign(1, &m);
        }
    }
    std::vector<const Obstacle::ModelData*> out;
    for (auto& [path, list] : lists) out.insert(out.end(), list.begin(), list.end());
    // Unlocked rows come ahead of the locked ones, since their unlock level is at most the factory
    // level. Ties keep the order in which the chains were first met.
    std::stable_sort(out.begin(), out.end(),
                     [](auto* a, auto* b) { return a->unlockLevel < b->unlockLevel; });
    return out;
}

ENGINE_COMPONENT(ObstacleManager, "ObstacleManager",
                 ENGINE_FIELD(ObstacleManager, obstacleResourceCost));

}  // namespace vosk
