/// The wave's zombie spawner, reached through BattleManager::zombieManager.
/// STAND-IN: spawns nothing (until the wave spawner is built); units already call it for their
/// revival.
#pragma once
#include <string>

#include "foundation/FaceDirection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vosk {

class ZombieManager : public engine::Component {
public:
    /// One zombie of the template `path` at the current wave, exactly at `position`, facing
    /// `direction`.
    virtual void SpawnZombie(const std::string& path, engine::Vector3 position,
                             FaceDirection direction);
    /// Clears the field for a new try. STAND-IN until waves lands: nothing to clear.
    virtual void Init();
};

}  // namespace vosk
