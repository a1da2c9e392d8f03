/// The explore map's zombies: hidden groups switched on by trigger areas (or by the run's end),
/// units standing from the start, the common spawn with its drops, traps, summons, revivals and
/// the warning zombies beside the crew. Every spawned zombie comes from one pool.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "foundation/FaceDirection.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "units/Character.h"

namespace engine {
class GameObject;
}

namespace vosk {

class ExploreZombieManager : public Singleton<ExploreZombieManager> {
public:
    /// Set-up: the start units and the hidden groups, at the run point's zombie level.
    virtual void Init();
    /// The common spawn: pooled, patrolling around `position`, with its drops.
    Character* SpawnZombie(const Character::Data& zombieData, engine::Vector3 position);
    Character* SpawnZombie(const Character::Data& zombieData, engine::Rect rect);
    Character* SpawnZombie(const std::string& path, engine::Vector3 position);
    /// A revival: the kind of `path` where the unit fell, facing its way.
    virtual void SpawnZombie(const std::string& path, engine::Vector3 position,
                             FaceDirection direction);
    void DeadZombie(Character* zombie);
    /// `amount` zombies of kind `zombieId` within `positionRange` (x by y) around `position`.
    void Trap(int zombieId, engine::Vector3 position, engine::Vector3 positionRange, int amount);
    /// One zombie of kind `id` at `level` in the square of half side `range` around `position`.
    virtual void SummonZombie(int id, int level, engine::Vector3 position, float range);
    void TriggerSpawnZombie(int idx);
    void AllTriggerSpawn();
    void StartWarningZombie(int level, float minTime, float maxTime);
    engine::Routine CreateWarningZombie(int level, float minTime, float maxTime);

    // Settings.
    engine::Ref<engine::GameObject> spawnZombieParent;
    engine::Ref<engine::GameObject> startZombieParent;
    engine::Vector2 patrolDistance{3, 3};
    std::vector<int> warningZombieIds{204, 217, 223};

    std::map<int, engine::Ref<engine::GameObject>> triggerSpawnZombies;
    ObjectPooler<Character> zombiePooler{"Prefabs/Battle/zombies/"};
    int checkZombieId = 0;
    std::vector<engine::Ref<Character>> currentZombies;
    /// The zombie level of the run's point.
    int level = 1;

private:
    Character* Spawn(const Character::Data& zombieData, engine::Vector3 position, bool coins);
    engine::Coroutine warning_;
};

}  // namespace vosk
