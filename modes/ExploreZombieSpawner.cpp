/*
 * Keeps a spawner's zombies up to a limit, and reports the leader's contact with trigger areas and
 * the truck to the run. The spawner's routine adds a zombie per term until the limit is reached,
 * then ends; a later death starts it again. recorded_ tells deaths whether a routine still counts
 * as running, so that they do not start another. A trigger fires once, either on contact or after
 * the leader has stayed long enough.
 */
#include "modes/ExploreZombieSpawner.h"

#include <algorithm>

#include "foundation/RandomPick.h"
#include "modes/ExploreManager.h"
#include "modes/ExploreZombieManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "units/Character.h"

namespace vosk {

namespace {

// The leader is known by its object's name alone, so a renamed leader would set off neither
// triggers nor truck.
bool IsTheLeader(engine::Collider2D* other) {
    return other && other->gameObject()->name() == ExploreManager::LEADER;
}

}  // namespace

// --- Spawner -------------------------------------------------------------------------------------

void ExploreZombieSpawner::OnDisable() {
    // The routine stops with the object; it stays recorded, so deaths do not restart it.
    StopCoroutine(spawn_);
}

void ExploreZombieSpawner::StartSpawn() {
    StopCoroutine(spawn_);
    // Set before the routine starts, because the routine clears it on ending, which may be on its
    // first pass.
    recorded_ = true;
    spawn_ = StartCoroutine(Spawn());
}

bool ExploreZombieSpawner::CanSpawn() const {
    int alive = 0;
    for (const auto& z : currentZombies)
        if (z && z->alive) ++alive;
    return alive < maxCount;
}

engine::Routine ExploreZombieSpawner::Spawn() {
    for (;;) {
        std::erase_if(currentZombies, [](const engine::Ref<Character>& z) { return !z; });
        if (!CanSpawn() || spawnList.empty() || !ExploreZombieManager::HasInstance()) {
            // With maxCount 3 the routine ends once three are alive; clearing the flag lets the
            // next death start it again.
            recorded_ = false;
            spawn_ = {};
            co_return;
        }
        const std::string& path =
            spawnList[RandomPick::RandomRange(0, static_cast<int>(spawnList.size()))];
        engine::Vector3 at =
            spawnTarget ? spawnTarget->transform().position() : transform().position();
        Character* z = ExploreZombieManager::Instance()->SpawnZombie(path, at);
        if (z) {
            // This replaces the area the manager gave. It extends by range from the corner instead
            // of lying around it.
            engine::Vector3 corner = patrolTarget ? patrolTarget->transform().position() : at;
            z->SetPatrolArea({corner.x, corner.y, range, range});
            // After the manager's own listener, which returns it to the pool.
            engine::Ref<ExploreZombieSpawner> self(this);
            z->SetDeadCompleteEvent([self](Character* dead) {
                if (self) self->DeadZombie(dead);
            });
            z->Init();
            currentZombies.push_back(z);
        }
        co_await engine::WaitForSeconds(spawnTerm);
    }
}

void ExploreZombieSpawner::DeadZombie(Character* zombie) {
    // The dead unit leaves the list before the restart; once reused from the pool it would
    // otherwise count as alive here.
    std::erase_if(currentZombies,
                  [zombie](const engine::Ref<Character>& z) { return !z || z.get() == zombie; });
    if (!recorded_ && gameObject()->activeInHierarchy()) StartSpawn();
}

// --- Trigger -------------------------------------------------------------------------------------

void ExploreZombieSpawnTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
    if (isGet || !IsTheLeader(other)) return;
    onEnter = true;
    if (triggerTime > 0)
        StartCoroutine(CheckSpawnZombie());
    else
        SpawnZombie();
}

void ExploreZombieSpawnTrigger::OnTriggerExit2D(engine::Collider2D* other) {
    if (IsTheLeader(other)) onEnter = false;
}

engine::Routine ExploreZombieSpawnTrigger::CheckSpawnZombie() {
    float waited = 0;
    while (waited < triggerTime) {
        // Leaving clears onEnter, which ends the wait at its next test; the time waited is not
        // kept for a new entry.
        if (!onEnter) co_return;
        co_await engine::WaitForEndOfFrame();
        waited += engine::Time::deltaTime();
    }
    // isGet is tested again because another wait, begun by a quick exit and return, may have fired
    // already.
    if (onEnter && !isGet) SpawnZombie();
}

void ExploreZombieSpawnTrigger::SpawnZombie() {
    // Set before the run is told, so that a further entry cannot fire the trigger twice.
    isGet = true;
    if (ExploreManager::HasInstance()) ExploreManager::Instance()->TriggerSpawnZombie(triggerId);
    gameObject()->SetActive(false);
}

// --- Truck ---------------------------------------------------------------------------------------

void ExploreTruckObject::OnTriggerEnter2D(engine::Collider2D* other) {
    // Reported on each entry of the leader, with no flag to limit it to once.
    if (IsTheLeader(other) && ExploreManager::HasInstance())
        ExploreManager::Instance()->ArrivalTruck();
}

ENGINE_COMPONENT(ExploreZombieSpawner, "ExploreZombieSpawner",
                 ENGINE_FIELD(ExploreZombieSpawner, maxCount),
                 ENGINE_FIELD(ExploreZombieSpawner, spawnTerm),
                 ENGINE_FIELD(ExploreZombieSpawner, range),
                 ENGINE_FIELD(ExploreZombieSpawner, spawnTarget),
                 ENGINE_FIELD(ExploreZombieSpawner, patrolTarget),
                 ENGINE_FIELD(ExploreZombieSpawner, spawnList));
ENGINE_COMPONENT(ExploreZombieSpawnTrigger, "ExploreZombieSpawnTrigger",
                 ENGINE_FIELD(ExploreZombieSpawnTrigger, triggerId),
                 ENGINE_FIELD(ExploreZombieSpawnTrigger, triggerTime));
ENGINE_COMPONENT(ExploreTruckObject, "ExploreTruckObject");

}  // namespace vosk
