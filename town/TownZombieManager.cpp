/*
 * Keeps a population of wandering units topped up to `maxZombie` and, apart from it, one scavenger
 * group that is never refilled. Start rebuilds the population from the preference store plus the
 * time passed, then a coroutine adds one unit per term until the maximum is reached and ends. Both
 * groups are built by MakeZombie, which hands each unit the death listener of its group; the
 * listener returns the unit to the shared pool. `spawning_` tells the wandering listener whether a
 * coroutine is already waiting, and `isDestroy` keeps late events from starting or storing
 * anything.
 */
#include "town/TownZombieManager.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "foundation/GameClock.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/PrefsKey.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Prefs.h"
#include "town/TownRandom.h"

namespace vosk {
namespace {

// Without a game manager or its loaded data there is no row, which MakeZombie treats like an
// unknown model: it logs and makes nothing.
std::optional<Character::Data> ZombieData(int id) {
    const GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (!gm || !gm->gameData) return std::nullopt;
    return gm->GetZombieData(id, 1);
}

// The whole text must be a number: "12x" parses up to the x, fails the end check and gives 0,
// which UpdateCurrentZombies takes as no earlier appearance.
int64_t StoredSpawnTime() {
    std::string text = engine::Prefs::GetString(PrefsKey::LAST_TOWN_ZOMBIE_SPAWN_TIME);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Also drops references whose unit is gone, so the list's size can be used as the number alive.
void Forget(std::vector<engine::Ref<Character>>& list, Character* unit) {
    std::erase_if(list, [unit](const engine::Ref<Character>& z) { return !z || z.get() == unit; });
}

}  // namespace

void TownZombieManager::Start() {
    UpdateCurrentZombies();
}

void TownZombieManager::OnDestroy() {
    // Set first, so that a death or a pause arriving from here on neither starts a new routine nor
    // stores the visit again.
    isDestroy = true;
    StoreVisit();
    StopCoroutine(spawnRoutine_);
    spawning_ = false;
}

void TownZombieManager::OnApplicationPause(bool paused) {
    if (paused && !isDestroy) StoreVisit();
}

void TownZombieManager::StoreVisit() const {
    engine::Prefs::SetInt(PrefsKey::LAST_TOWN_ZOMBIE_COUNT,
                          static_cast<int>(currentZombies.size()));
    // With no appearance this visit, the stored time stays as it was instead of being overwritten
    // with 0.
    if (lastSpawnTime_ > 0)
        engine::Prefs::SetString(PrefsKey::LAST_TOWN_ZOMBIE_SPAWN_TIME,
                                 std::to_string(lastSpawnTime_));
}

int TownZombieManager::SpawnTerm() const {
    // A term below a second would make the catch-up divide by zero and the routine spin.
    return std::max(spawnTerm, 1);
}

void TownZombieManager::UpdateCurrentZombies() {
    int64_t last = StoredSpawnTime();
    // A stored count beyond the maximum (a tampered store, a lowered setting) is cut to it.
    int count = std::clamp(engine::Prefs::GetInt(PrefsKey::LAST_TOWN_ZOMBIE_COUNT, 0), 0,
                           std::max(maxZombie, 0));
    for (int i = 0; i < count; ++i) SpawnZombie();
    if (last > 0) {
        // A device clock set back makes this negative; the test below then adds nobody.
        int64_t elapsed = GameClock::CurrentTime() - last;
        if (elapsed >= 1 && count < maxZombie) {
            // With 3 restored, a maximum of 10 and a term of 60, 150 seconds add min(2, 7) = 2,
            // while an hour adds min(60, 7) = 7. The odd 30 seconds of the first case are not
            // carried over: the routine starts with a full term.
            int64_t more = std::min<int64_t>(elapsed / SpawnTerm(), maxZombie - count);
            for (int64_t i = 0; i < more; ++i) SpawnZombie();
        }
    }
    // Tests the real list rather than `count`, since SpawnZombie may have made nothing.
    if (static_cast<int>(currentZombies.size()) < maxZombie) StartSpawnRoutine();
}

void TownZombieManager::StartSpawnRoutine() {
    spawning_ = true;
    spawnRoutine_ = StartCoroutine(DelaySpawnZombie(static_cast<float>(SpawnTerm())));
}

engine::Routine TownZombieManager::DelaySpawnZombie(float delay) {
    // This first round spawns without testing the maximum; it relies on its starters having found
    // room or just lost a zombie.
    co_await engine::WaitForSeconds(delay);
    if (isDestroy) co_return;
    SpawnZombie();
    // The next appearance is this routine's next round; it stops at the maximum.
    while (static_cast<int>(currentZombies.size()) < maxZombie) {
        co_await engine::WaitForSeconds(static_cast<float>(SpawnTerm()));
        // The manager may have been destroyed during the wait, so the flag is read again after
        // each one.
        if (isDestroy) co_return;
        SpawnZombie();
    }
    // From here the next death has to start a new routine. Until then a death needs none, because
    // the loop sees the smaller list at its next test.
    spawning_ = false;
}

engine::Transform* TownZombieManager::Parent() const {
    return zombieParent ? &zombieParent->transform() : &transform();
}

// Only the centre goes through the parent's transform; width and height are taken over unchanged,
// so the parent's scale does not resize the area.
engine::Rect TownZombieManager::ToWorld(engine::Rect local) const {
    engine::Vector3 c = Parent()->TransformPoint({local.center().x, local.center().y, 0});
    return {c.x - local.width / 2, c.y - local.height / 2, local.width, local.height};
}

// For `pos` (5, 3) and a size of 2 by 2, the result spans x 4 to 6 and y 2 to 4.
engine::Rect TownZombieManager::GetPatrolRect(engine::Vector3 pos) const {
    return {pos.x - patrolAreaSize.x / 2, pos.y - patrolAreaSize.y / 2, patrolAreaSize.x,
            patrolAreaSize.y};
}

// Returns null when the row, its path or the pooled unit is lacking, so callers must check before
// listing the unit. The position is local to the parent, but the patrol area is handed over in
// world coordinates.
Character* TownZombieManager::MakeZombie(int id, engine::Vector3 localPosition,
                                         engine::Vector3 patrolCentre,
                                         void (TownZombieManager::*listener)(Character*),
                                         std::vector<std::string> drops, std::string unitId) {
    std::optional<Character::Data> data = ZombieData(id);
    if (!data || data->modelData.path.empty()) {
        engine::Debug::LogError("TownZombieManager: no zombie model " + std::to_string(id));
        return nullptr;
    }
    Character* unit = zombiePooler.Get(data->modelData.path, Parent());
    if (!unit) return nullptr;
    unit->transform().SetLocalPosition(localPosition);
    unit->SetPatrolArea(ToWorld(GetPatrolRect(patrolCentre)));
    // The listener holds a reference that is tested at the call, so a death that completes after
    // the manager is gone is ignored.
    engine::Ref<TownZombieManager> self(this);
    unit->SetDeadCompleteEvent([self, listener](Character* dead) {
        if (self) (self.get()->*listener)(dead);
    });
    unit->gameObject()->SetActive(true);
    unit->SetDropItems(std::move(drops));
    if (!unitId.empty()) unit->SetID(std::move(unitId));
    unit->SetCharacterData(*data);
    unit->Init();
    unit->isBattle = false;
    unit->SetDepth(0);
    return unit;
}

void TownZombieManager::SpawnZombie() {
    if (zombieIdList.empty()) return;
    // Each entry is equally likely, so an id listed twice appears twice as often.
    int id =
        zombieIdList[static_cast<size_t>(TownRandom::Index(static_cast<int>(zombieIdList.size())))];
    bool land = std::find(landZombies.begin(), landZombies.end(), id) != landZombies.end();
    engine::Vector3 at = TownRandom::PointIn(land ? zombiePatrolRect : zombieSpawnRect);
    // Wherever it appears, its patrol centre lies in the patrol rectangle. The unit's ID is the
    // model id plus one, so model 4 becomes "5".
    Character* unit = MakeZombie(id, at, TownRandom::PointIn(zombiePatrolRect),
                                 &TownZombieManager::DeadZombie, {"coin"}, std::to_string(id + 1));
    if (!unit) return;
    currentZombies.emplace_back(unit);
    // Stamped only after a success, and for restored zombies too, so the time stored on leaving is
    // that of the latest unit made.
    lastSpawnTime_ = GameClock::CurrentTime();
}

// The unit leaves the list before it enters the pool, so a later spawn that reuses it cannot list
// it twice. A unit already destroyed is only forgotten, not pooled.
void TownZombieManager::DeadZombie(Character* unit) {
    Forget(currentZombies, unit);
    if (engine::IsAlive(unit)) {
        unit->gameObject()->SetActive(false);
        zombiePooler.Put(unit);
    }
    if (!spawning_ && !isDestroy) StartSpawnRoutine();
}

void TownZombieManager::DeadScavengerZombie(Character* unit) {
    Forget(scavengerZombies, unit);
    if (engine::IsAlive(unit)) {
        unit->gameObject()->SetActive(false);
        zombiePooler.Put(unit);
    }
}

void TownZombieManager::ShowScavengerZombies(bool show) {
    if (!show) {
        for (const auto& z : scavengerZombies)
            if (z) z->gameObject()->SetActive(false);
        return;
    }
    // The group is made once per manager. If two of five have died, later shows bring back the
    // remaining three.
    if (scavengersMade_) {
        for (const auto& z : scavengerZombies)
            if (Character* unit = z.get()) {
                unit->gameObject()->SetActive(true);
                unit->BattleMode(false);
            }
        return;
    }
    scavengersMade_ = true;
    if (scavengerZombieIds.empty() || scavengerZombieCount <= 0) return;
    for (int i = 0; i < scavengerZombieCount; ++i) {
        int id = scavengerZombieIds[static_cast<size_t>(
            TownRandom::Index(static_cast<int>(scavengerZombieIds.size())))];
        Character* unit = MakeZombie(id, TownRandom::PointIn(scavengerZombieArea),
                                     TownRandom::PointIn(scavengerZombieArea),
                                     &TownZombieManager::DeadScavengerZombie, {}, {});
        // A unit that could not be made is skipped, so the group may be smaller than
        // `scavengerZombieCount`.
        if (!unit) continue;
        unit->BattleMode(false);
        scavengerZombies.emplace_back(unit);
    }
}

// Only the settings are registered as fields; the unit lists, the pool and the routine's state
// exist at run time alone.
ENGINE_COMPONENT(TownZombieManager, "TownZombieManager", ENGINE_FIELD(TownZombieManager, maxZombie),
                 ENGINE_FIELD(TownZombieManager, spawnTerm),
                 ENGINE_FIELD(TownZombieManager, zombieIdList),
                 ENGINE_FIELD(TownZombieManager, landZombies),
                 ENGINE_FIELD(TownZombieManager, zombieParent),
                 ENGINE_FIELD(TownZombieManager, zombieSpawnRect),
                 ENGINE_FIELD(TownZombieManager, zombiePatrolRect),
                 ENGINE_FIELD(TownZombieManager, patrolAreaSize),
                 ENGINE_FIELD(TownZombieManager, scavengerZombieArea),
                 ENGINE_FIELD(TownZombieManager, scavengerZombieCount),
                 ENGINE_FIELD(TownZombieManager, scavengerZombieIds),
                 ENGINE_FIELD(TownZombieManager, zombieCoin));

}  // namespace vosk
