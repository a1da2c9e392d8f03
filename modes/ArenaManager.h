/// The controller of the arena scene.
/// STAND-IN: runs no fight (until the arena rules are built). Its effect pool is what units
/// already use of it.
#pragma once
#include "battle/Effect.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "units/Projectile.h"

namespace vosk {

class ArenaManager : public Singleton<ArenaManager> {
public:
    /// One-shot effects, placed under the manager's own object.
    ObjectPooler<Effect> effectPooler{"Prefabs/Battle/Effect/"};
    /// Projectiles fired in the fight, placed under the manager's own object.
    ObjectPooler<Projectile> projectilePooler{"Prefabs/Battle/Projectile/"};
};

}  // namespace vosk
