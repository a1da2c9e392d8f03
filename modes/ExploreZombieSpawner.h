/// A spawner inside an explore map: while switched on it spawns one of its kinds every
/// `spawnTerm` seconds until `maxCount` of its zombies are alive, and again when one dies.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
}

namespace vosk {

struct Character;

class ExploreZombieSpawner : public engine::Component {
public:
    void OnEnable() override { StartSpawn(); }
    void OnDisable() override;
    void StartSpawn();
    engine::Routine Spawn();
    void DeadZombie(Character* zombie);
    /// Whether another may come: fewer than `maxCount` alive.
    bool CanSpawn() const;

    int maxCount = 2;
    float spawnTerm = 5;
    float range = 3;
    engine::Ref<engine::GameObject> spawnTarget, patrolTarget;
    std::vector<std::string> spawnList;

    std::vector<engine::Ref<Character>> currentZombies;

private:
    engine::Coroutine spawn_;
    bool recorded_ = false;  // a spawn routine was started and has not ended by itself
};

class ExploreZombieSpawnTrigger : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    engine::Routine CheckSpawnZombie();
    void SpawnZombie();

    int triggerId = 0;
    float triggerTime = 0;
    bool isGet = false;
    bool onEnter = false;
};

class ExploreTruckObject : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace vosk
