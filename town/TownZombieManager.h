/// The zombies that wander the town outside battles: up to `maxZombie`, one more every
/// `spawnTerm` seconds. The number alive and the time of the last appearance are kept in the
/// preference store, so a player who comes back finds the zombies that appeared meanwhile. It
/// also shows a separate group in the scavenger area while the scavenger popup asks for it.
/// A plain scene component, reached through TownManager::townZombieManager. Main thread only.
///
/// The zombies are units (Character) from "Prefabs/Town/zombies/" with their design row at
/// level 1: a tap hurts them, and a wandering one drops a coin pickup when it dies.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ObjectPooler.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "units/Character.h"

namespace engine {
class GameObject;
}

namespace vosk {

class TownZombieManager : public engine::Component {
public:
    /// Restores the zombies of the last visit and those that appeared since.
    void Start() override;
    /// Counts the zombies alive into the preference store, with the time of the last
    /// appearance.
    void OnDestroy() override;
    /// Stores the same when the game goes to the background (it may not come back).
    void OnApplicationPause(bool paused) override;

    /// Restores the stored number of zombies, then one per `spawnTerm` seconds since the last
    /// appearance, up to `maxZombie`; the appearance routine runs while there is room.
    void UpdateCurrentZombies();
    /// Makes one wandering zombie and notes the time of its appearance.
    void SpawnZombie();
    /// A wandering zombie's death: back to the pool; the appearance routine starts when none
    /// runs.
    void DeadZombie(Character* unit);
    /// A scavenger-area zombie's death: back to the pool; it is no wandering zombie, so the
    /// appearance routine is not started for it.
    void DeadScavengerZombie(Character* unit);
    /// Shows the scavenger-area group (made on first use) or hides it.
    void ShowScavengerZombies(bool show);
    /// The rectangle of `patrolAreaSize` centred on `pos`.
    engine::Rect GetPatrolRect(engine::Vector3 pos) const;
    /// The appearance routine is waiting.
    bool isSpawning() const { return spawning_; }

    // Settings.
    int maxZombie = 10;
    int spawnTerm = 60;
    std::vector<int> zombieIdList;
    /// Kinds that appear inside the patrol rectangle; the others in the spawn rectangle.
    std::vector<int> landZombies;
    /// Positions and rectangles are local to it.
    engine::Ref<engine::GameObject> zombieParent;
    engine::Rect zombieSpawnRect, zombiePatrolRect;
    engine::Vector2 patrolAreaSize{2, 2};
    engine::Rect scavengerZombieArea;
    int scavengerZombieCount = 0;
    std::vector<int> scavengerZombieIds;
    int zombieCoin = 1;  // carried, not used

    std::vector<engine::Ref<Character>> currentZombies;
    std::vector<engine::Ref<Character>> scavengerZombies;
    ObjectPooler<Character> zombiePooler{"Prefabs/Town/zombies/"};

private:
    engine::Routine DelaySpawnZombie(float delay);
    void StartSpawnRoutine();
    /// A zombie of model `id` from the pool under the parent, at a local point, patrolling a
    /// rectangle of `patrolAreaSize` around `patrolCentre` (local), bound to its level 1 row and
    /// initialised, out of battle; `listener` hears the end of its death.
    Character* MakeZombie(int id, engine::Vector3 localPosition, engine::Vector3 patrolCentre,
                          void (TownZombieManager::*listener)(Character*),
                          std::vector<std::string> drops, std::string unitId);
    engine::Rect ToWorld(engine::Rect local) const;
    engine::Transform* Parent() const;
    int SpawnTerm() const;
    void StoreVisit() const;

    engine::Coroutine spawnRoutine_;
    bool spawning_ = false;
    bool isDestroy = false;
    bool scavengersMade_ = false;
    // The last appearance this visit (0: none yet), stored when leaving or pausing: a store
    // write is a disk sync, too slow for a frame.
    int64_t lastSpawnTime_ = 0;
};

}  // namespace vosk
