/// A summoner: after its attack animation and `attackDelay` it calls up `summonNum` zombies of
/// model `summonId` at its own level, each at a random point within `range` of itself (or of
/// its target with `targetSpawn`), from the running scene's zombie spawner; then the cool-down.
/// It obeys no lock and never reloads.
#pragma once
#include "units/Weapon.h"

namespace vosk {

class Summoner : public Weapon {
public:
    int summonId = 0;
    /// Half side of the square the zombies are placed in.
    float range = 0;
    int summonNum = 0;
    /// Spawn at the target instead of at the summoner.
    bool targetSpawn = false;

    engine::Routine Attack() override;
};

}  // namespace vosk
