/// The explore run's zombie spawner.
/// STAND-IN: spawns nothing (until the explore rules are built); units already call it for
/// their revival.
#pragma once
#include <string>

#include "foundation/FaceDirection.h"
#include "foundation/Singleton.h"
#include "platform/core/Math.h"

namespace vosk {

class ExploreZombieManager : public Singleton<ExploreZombieManager> {
public:
    /// One zombie of the template `path` at the explore point's zombie level at `position`.
    virtual void SpawnZombie(const std::string& path, engine::Vector3 position,
                             FaceDirection direction);
    /// One zombie of model `id` at `level` at a random point of the square of half side
    /// `range` around `position`.
    virtual void SummonZombie(int /*id*/, int /*level*/, engine::Vector3 /*position*/,
                              float /*range*/) {}  // STAND-IN until the explore rules land
};

}  // namespace vosk
