/*
 * Plans a wave, releases its zombies over time and follows each one until it is back in the pool.
 * GameStart clears the last battle, has MakeSchedule turn the wave row into plans and starts one
 * SpawnRoutine per plan. Each spawned zombie carries two listeners: DeadZombie counts the kill and
 * may clear the wave, and DeadCompleteZombie later returns the body. `remainZombieCount` decides
 * the win, so whatever adds or loses a zombie has to keep it right. Decorative zombies made in
 * Start stay outside all of this.
 */
#include "battle/ZombieManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "battle/BattleManager.h"
#include "battle/SpawnId.h"
#include "foundation/RandomPick.h"
#include "game/Cheat.h"
#include "game/GameHud.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "ui/GameUIManager.h"
#include "units/Weapon.h"

namespace vosk {

// --- The schedule --------------------------------------------------------------------------------

float ZombieManager::GetHPS(const ZombieWaveData& row, int wave) {
    // The strength lies on a straight line between the row's ends. From 100 on day 10 to 200 on
    // day 20, wave 15 gets 100 + 100 / 10 * 5 = 150.
    float hps = static_cast<float>(row.startHPS);
    // A range of one wave has nothing to interpolate over.
    if (row.finishDay != row.startDay)
        // Differences in 64 bits: the ends of a row may lie far apart.
        hps = static_cast<float>(row.startHPS) +
              static_cast<float>(int64_t{row.finishHPS} - row.startHPS) /
                  static_cast<float>(int64_t{row.finishDay} - row.startDay) *
                  static_cast<float>(int64_t{wave} - row.startDay);
    // The strength is a divisor in MakeSchedule, so only a finite value above 0 may leave here.
    // From 100 on day 1 to 50 on day 2, wave 3 would give 0, and the larger end, 100, is used
    // instead.
    if (std::isfinite(hps) && hps > 0) return hps;
    // Outside the range a falling strength can reach 0: the duration would be infinite.
    const float fallback = static_cast<float>(std::max({row.startHPS, row.finishHPS, 1}));
    engine::Debug::LogError("ZombieManager: spawn strength " + std::to_string(hps) + " at wave " +
                            std::to_string(wave) + "; using " + std::to_string(fallback));
    return fallback;
}

// The wave's length follows from its health: total health of the regular kinds divided by the
// strength. Ten zombies of 50 health at a strength of 100 take 5 seconds, one every 0.5 seconds.
// `duration` is an output. Kinds without a model are logged and left out of both the plans and the
// total.
std::vector<ZombieManager::SpawnPlan> ZombieManager::MakeSchedule(const ZombieWaveData& row,
                                                                  int wave, float& duration) const {
    const int level = row.level;
    std::vector<SpawnPlan> kinds;
    double totalHP = 0;
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    for (const auto& [path, count] : row.KindCounts()) {
        // Also guards the division by the count further down.
        if (count <= 0) continue;
        std::optional<Character::Data> data = gm ? gm->GetZombieData(path, level) : std::nullopt;
        if (!data) {
            engine::Debug::LogError(std::string("ZombieManager: no zombie model '") + path + "'");
            continue;
        }
        // Summed in double so that large counts times large health cannot overflow an int. It must
        // come before the next line, which moves the data away.
        totalHP += static_cast<double>(count) * data->statData.hp;
        // The interval is unknown until the total is complete, so it stays 0 for now.
        kinds.push_back({std::move(*data), count, 0});
    }
    duration = static_cast<float>(totalHP / GetHPS(row, wave));

    std::vector<SpawnPlan> plans;
    // The finishing zombies come only in the last wave of the row's range. Their health is not
    // part of the total, so they do not lengthen the wave.
    if (wave == row.finishDay) {
        for (const auto& [path, count] :
             {std::pair<const char*, int>{"zombie_explode", row.finish_explode},
              {"zombie_I", row.finish_I},
              {"zombie_army", row.finish_army}}) {
            if (count <= 0) continue;
            std::optional<Character::Data> data =
                gm ? gm->GetZombieData(path, level) : std::nullopt;
            if (!data) {
                engine::Debug::LogError(std::string("ZombieManager: no zombie model '") + path +
                                        "'");
                continue;
            }
            // Three finishers in a 30 second wave come at 10, 20 and 30 seconds, because
            // SpawnRoutine waits before each one.
            plans.push_back({std::move(*data), count, duration / count});
            plans.back().finishing = true;
        }
    }
    for (SpawnPlan& k : kinds) {
        // Each kind is spread over the whole duration by itself, so the kinds appear mixed and
        // their last zombies arrive together.
        k.interval = duration / k.count;
        plans.push_back(std::move(k));
    }
    return plans;
}

// --- The battle ----------------------------------------------------------------------------------

void ZombieManager::GameStart() {
    engine::Debug::Log("GameStart");
    // Takes back the zombies of an earlier battle and empties the map, which is what lets the
    // numbering restart at 0 below without meeting old keys.
    Init();
    // A start over a running schedule replaces it.
    GameOverRoutines();
    if (GameUIManager* hud = Hud()) hud->UpdateEnemyHPGauge(1);
    zombieId = 0;
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    currentWave = gm ? gm->GetCurrentWave() : 0;

    // A test battle without a test wave has no schedule. The high count keeps kills of hand-placed
    // zombies from clearing the wave early.
    if (gm && gm->IsCheat(Cheat::Type::TEST_BATTLE) && !gm->IsCheat(Cheat::Type::TEST_WAVE)) {
        remainZombieCount = 1000;
        return;
    }

    zombieWaveData = gm ? gm->GetZombieWaveData() : std::nullopt;
    if (!zombieWaveData) {
        engine::Debug::LogError("ZombieManager: no wave row for wave " +
                                std::to_string(currentWave));
        // With no row nothing is spawned, and both counts are reset so that no numbers of an
        // earlier wave remain.
        zombieMaxCount = remainZombieCount = 0;
        return;
    }
    currentLevel = zombieWaveData->level;
    float duration = 0;
    std::vector<SpawnPlan> plans = MakeSchedule(*zombieWaveData, currentWave, duration);
    // Counted from what will spawn: a kind left out for want of a model must not keep the
    // wave from being won.
    int regular = 0, finishing = 0;
    for (const SpawnPlan& p : plans) (p.finishing ? finishing : regular) += p.count;
    // The maximum used by the gauge holds the regular zombies alone, while the remaining count
    // also includes the finishers: 50 and 5 give a maximum of 50 and 55 remaining.
    zombieMaxCount = remainZombieCount = regular;
    engine::Debug::Log("ZombieManager.zombieMaxCount : " + std::to_string(zombieMaxCount));
    remainZombieCount += finishing;
    // The routine takes its data by value because `plans` is gone when this method returns, long
    // before the last spawn.
    for (SpawnPlan& p : plans)
        if (engine::Coroutine c = StartCoroutine(SpawnRoutine(p.data, p.count, p.interval)))
            zombieCoroutine.push_back(c);
}

void ZombieManager::Init() {
    for (const engine::Ref<Character>& ref : currentZombies) {
        Character* zombie = ref.get();
        if (!zombie) continue;
        // The listeners go first: a death reported during the clean-up would count as a kill, and
        // DeadCompleteZombie would change the list this loop is walking.
        zombie->RemoveDeadEvents();
        zombie->DeActive();
        zombie->gameObject()->SetActive(false);
        zombiePooler.Put(zombie);
    }
    currentZombies.clear();
    // The index holds positions in `currentZombies`, so the two must be emptied together.
    currentIndex_.clear();
    while (!zombieMap.empty()) spareKeys_.push_back(zombieMap.extract(zombieMap.begin()));
}

// Only further spawning stops; zombies already on the field stay until the next Init.
void ZombieManager::GameOver() {
    engine::Debug::Log("ZombieManager.GameOver");
    GameOverRoutines();
}

void ZombieManager::GameOverRoutines() {
    for (engine::Coroutine& c : zombieCoroutine) StopCoroutine(c);
    zombieCoroutine.clear();
}

engine::Routine ZombieManager::SpawnRoutine(Character::Data data, int count, float interval) {
    for (int i = 0; i < count; ++i) {
        // The wait comes first, so even the first zombie appears one interval after the start.
        co_await engine::WaitForSeconds(interval);
        if (!SpawnZombie(data)) {
            // A zombie that cannot be made cannot be killed: it no longer counts.
            --remainZombieCount;
            // If this was the last one outstanding, no death will follow to end the wave, so it
            // has to be ended here.
            if (remainZombieCount <= 0 && BattleManager::HasInstance())
                BattleManager::Instance()->ClearWave();
        }
    }
}

// --- Single zombies ------------------------------------------------------------------------------

Character* ZombieManager::SpawnZombie(const Character::Data& data) {
    // Models listed in `landZombies` appear in their own area, the others in the general one.
    const bool land =
        std::find(landZombies.begin(), landZombies.end(), data.id) != landZombies.end();
    return SpawnZombie(data, land ? landSpawnRange : spawnRect, FaceDirection::LEFT);
}

void ZombieManager::SpawnZombie(const std::string& path, engine::Vector3 position,
                                FaceDirection direction) {
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    std::optional<Character::Data> data =
        gm ? gm->GetZombieData(path, gm->GetCurrentWave()) : std::nullopt;
    if (!data) {
        engine::Debug::LogError("ZombieManager: no zombie model '" + path + "'");
        return;
    }
    // A rectangle without size leaves a single possible point, so the zombie appears exactly at
    // the position.
    SpawnZombie(*data, engine::Rect(position.x, position.y, 0, 0), direction);
}

// A summoned zombie is not added to `remainZombieCount`. Its id has to be in `killSkipZombieIds`,
// or its death is taken off the wave's count.
Character* ZombieManager::SummonZombie(int id, int level, engine::Vector3 position,
                                       float summonRange) {
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    std::optional<Character::Data> data = gm ? gm->GetZombieData(id, level) : std::nullopt;
    if (!data) {
        engine::Debug::LogError("ZombieManager: no zombie model " + std::to_string(id));
        return nullptr;
    }
    const float r = summonRange;
    // A square centred on the position: range 2 around (5, 1) covers x from 3 to 7 and y from -1
    // to 3.
    return SpawnZombie(*data, engine::Rect(position.x - r, position.y - r, 2 * r, 2 * r),
                       FaceDirection::LEFT);
}

// The common path of all battle spawns. The body comes from the pool and may have been used
// before, so everything that belongs to one life is set again: place, target, listeners, ID, data,
// drops and direction. Null means the pool gave no body, and nothing has been changed then.
Character* ZombieManager::SpawnZombie(const Character::Data& zombieData, engine::Rect spawn,
                                      FaceDirection direction) {
    Character* zombie = zombiePooler.Get(zombieData.modelData.path, Parent());
    if (!zombie) return nullptr;
    const engine::Vector2 at = RandomPick::GetRandomPosition(spawn);
    zombie->transform().SetLocalPosition({at.x, at.y, 0});
    engine::Collider2D* barricade = BattleManager::HasInstance()
                                        ? BattleManager::Instance()->GetTownBarricadeCollider()
                                        : nullptr;
    zombie->SetPatrolTarget(barricade);
    AddCurrent(zombie);
    // The listeners hold a reference instead of a bare `this`, so a zombie that outlives the
    // manager calls nothing.
    engine::Ref<ZombieManager> self(this);
    // Death comes in two steps: the dead event below does the counting, and this one, on
    // completion, gives the body back.
    zombie->SetDeadCompleteEvent([self](Character* z) {
        if (self) self->DeadCompleteZombie(z);
    });
    zombie->SetDeadEvent([self](Character* z) {
        if (self) self->DeadZombie(z);
    });
    ++zombieId;
    std::string id = SpawnId::Make(SpawnId::kZombie, zombieId);
    if (spareKeys_.empty()) {
        zombieMap[id] = zombie;
    } else {
        // A key taken out earlier: the map's node and the short key's storage are reused.
        auto node = std::move(spareKeys_.back());
        spareKeys_.pop_back();
        node.key() = id;
        node.mapped() = zombie;
        auto put = zombieMap.insert(std::move(node));
        // If the key is already present the insert hands the node back: the entry is pointed at
        // the new zombie and the node stays spare.
        if (!put.inserted) {
            put.position->second = zombie;
            spareKeys_.push_back(std::move(put.node));
        }
    }
    // Moved only now, as the map needed the text above. DeadCompleteZombie finds the entry again
    // by this ID.
    zombie->SetID(std::move(id));
    zombie->SetCharacterData(zombieData);
    // A death empties the list (keeping its storage), so every spawn sets it again: each wave
    // zombie may drop a coin.
    static const std::string kCoin = "coin";
    zombie->dropItems.assign(1, kCoin);
    zombie->direction = direction;
    // Comes last, when data, drops and direction are in place.
    zombie->Init();
    return zombie;
}

// --- Listeners -----------------------------------------------------------------------------------

void ZombieManager::DeadZombie(Character* zombie) {
    const Character::Data* data = zombie ? zombie->GetData() : nullptr;
    // A zombie without data counts as an ordinary kill; only a known id on the skip list is left
    // out of the count and the kill statistics.
    if (!data || !IsKillSkip(data->id)) {
        --remainZombieCount;
        if (GameManager::HasInstance()) GameManager::Instance()->KilledZombie();
    }
    if (remainZombieCount <= 0 && BattleManager::HasInstance())
        BattleManager::Instance()->ClearWave();
    UpdateGauge();
}

void ZombieManager::DeadCompleteZombie(Character* zombie) {
    if (!zombie) return;
    // Taken off the list before the body goes back to the pool, so a later Init cannot return the
    // same body twice.
    RemoveCurrent(zombie);
    zombiePooler.Put(zombie);
    if (auto it = zombieMap.find(zombie->ID()); it != zombieMap.end())
        spareKeys_.push_back(zombieMap.extract(it));
}

// --- Decorative zombies --------------------------------------------------------------------------

void ZombieManager::Start() {
    // Each child object is a marker whose name is the model path and whose position is the place
    // of a peaceful zombie. These get level 1 data and no listeners, and enter neither the list
    // nor the map, so they do not affect the wave and Init does not collect them.
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (!gm) return;
    engine::Transform& tr = transform();
    for (int i = 0; i < tr.childCount(); ++i) {
        engine::Transform* marker = tr.GetChild(i);
        const std::string& name = marker->gameObject()->name();
        std::optional<Character::Data> data = gm->GetZombieData(name, 1);
        if (!data) {
            engine::Debug::LogError("ZombieManager: no zombie model '" + name + "'");
            continue;
        }
        // Placed beside this object and not under it; new children here would be taken for further
        // markers by the running loop.
        Character* zombie = zombiePooler.Get(name, Parent());
        if (!zombie) continue;
        const engine::Vector3 at = marker->position();
        zombie->transform().SetPosition(at);
        zombie->gameObject()->SetActive(true);
        // The patrol area is centred on the marker: a distance of 4 by 2 at (10, 5) starts at (8,
        // 4).
        zombie->SetPatrolArea(engine::Rect(at.x - townPatrolDistance.x / 2,
                                           at.y - townPatrolDistance.y / 2, townPatrolDistance.x,
                                           townPatrolDistance.y));
        zombie->SetCharacterData(*data);
        zombie->Init();
        if (Weapon* w = zombie->currentWeapon.get()) w->gameObject()->SetActive(false);
        zombie->BattleMode(false);
        zombie->ShowHP(false);
    }
}

// --- Helpers -------------------------------------------------------------------------------------

auto ZombieManager::FindCurrent(const Character* z)
    -> std::vector<std::pair<const Character*, size_t>>::iterator {
    // The index is sorted by address for a binary search. When the zombie is absent this gives the
    // place where it would be inserted, so callers must compare the entry. std::less is used
    // because plain < promises no order between unrelated pointers.
    return std::lower_bound(currentIndex_.begin(), currentIndex_.end(), z,
                            [](const std::pair<const Character*, size_t>& e, const Character* c) {
                                return std::less<const Character*>()(e.first, c);
                            });
}

void ZombieManager::AddCurrent(Character* zombie) {
    auto it = FindCurrent(zombie);
    if (it != currentIndex_.end() && it->first == zombie) return;
    // The size before the append is the position the zombie is about to get, so this line must
    // precede the next.
    currentIndex_.insert(it, {zombie, currentZombies.size()});
    currentZombies.emplace_back(zombie);
}

// Removes without shifting the list: the last zombie takes the freed place and its index entry is
// corrected. Removing B from A, B, C, D gives A, D, C, and D's position changes from 3 to 1. The
// order of the list is therefore not kept.
void ZombieManager::RemoveCurrent(Character* zombie) {
    auto it = FindCurrent(zombie);
    if (it == currentIndex_.end() || it->first != zombie) return;
    // Copied out because the erase below invalidates the iterator.
    const size_t at = it->second;
    currentIndex_.erase(it);
    // The last zombie needs no replacement, and moving it onto itself is avoided.
    if (at + 1 != currentZombies.size()) {
        currentZombies[at] = std::move(currentZombies.back());
        // Null when that zombie has been destroyed; then there is no address to look up.
        if (Character* moved = currentZombies[at].get()) {
            auto m = FindCurrent(moved);
            if (m != currentIndex_.end() && m->first == moved) m->second = at;
        }
    }
    currentZombies.pop_back();
}

// Spawned zombies become siblings of this object, so their local positions, and the spawn areas,
// are in the parent's space.
engine::Transform* ZombieManager::Parent() const {
    return transform().parent();
}

bool ZombieManager::IsKillSkip(int id) const {
    return std::find(killSkipZombieIds.begin(), killSkipZombieIds.end(), id) !=
           killSkipZombieIds.end();
}

void ZombieManager::UpdateGauge() const {
    GameUIManager* hud = Hud();
    if (!hud) return;
    // Cast before dividing, since whole numbers would give 0 until full: 30 of 40 gives 0.75. With
    // a maximum of 0 the gauge is empty and nothing is divided.
    hud->UpdateEnemyHPGauge(zombieMaxCount > 0 ? static_cast<float>(remainZombieCount) /
                                                     static_cast<float>(zombieMaxCount)
                                               : 0.f);
}

ENGINE_COMPONENT(ZombieManager, "ZombieManager", ENGINE_FIELD(ZombieManager, spawnRect),
                 ENGINE_FIELD(ZombieManager, landSpawnRange),
                 ENGINE_FIELD(ZombieManager, landZombies),
                 ENGINE_FIELD(ZombieManager, killSkipZombieIds),
                 ENGINE_FIELD(ZombieManager, townPatrolDistance));

}  // namespace vosk
