/// The controller of the arena scene.
/// STAND-IN: runs no fight (until the arena rules are built). Its effect and shot pools are
/// what units use of it, through UnitScene (ArenaUnits).
#pragma once
#include <memory>

#include "battle/Effect.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "units/Projectile.h"
#include "units/UnitScene.h"

namespace vosk {

class ArenaManager : public Singleton<ArenaManager> {
public:
    /// Serves the fight's units (UnitScene) from here on, until destroyed.
    void Awake() override;
    void OnDestroy() override;

    /// One-shot effects, placed under the manager's own object.
    ObjectPooler<Effect> effectPooler{"Prefabs/Battle/Effect/"};
    /// Projectiles fired in the fight, placed under the manager's own object.
    ObjectPooler<Projectile> projectilePooler{"Prefabs/Battle/Projectile/"};

private:
    std::unique_ptr<UnitScene> units_;
};

}  // namespace vosk
