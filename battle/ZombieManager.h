/// The wave's zombie spawner, reached through BattleManager::zombieManager.
/// STAND-IN: spawns nothing (until the wave spawner is built); units already call it for their
/// revival.
#pragma once
#include <string>

#include "foundation/FaceDirection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "units/Character.h"

namespace vosk {

class ZombieManager : public engine::Component {
public:
    /// One zombie of the template `path` at the current wave, exactly at `position`, facing
    /// `direction`.
    virtual void SpawnZombie(const std::string& path, engine::Vector3 position,
                             FaceDirection direction);

    // STAND-IN until waves lands: a battle's spawner calls with nothing to spawn or return.
    virtual void GameStart() {}
    virtual void Init() {}
    virtual void GameOver() {}
    virtual void Resume() {}
    virtual void SpawnZombie(const Character::Data& data) { (void)data; }
};

}  // namespace vosk
