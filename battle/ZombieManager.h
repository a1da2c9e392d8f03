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
    /// One zombie of model `id` at `level` at a random point of the square of half side
    /// `range` around `position`, facing LEFT.
    virtual void SummonZombie(int /*id*/, int /*level*/, engine::Vector3 /*position*/,
                              float /*range*/) {}  // STAND-IN until waves lands
};

}  // namespace vosk
