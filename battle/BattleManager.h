/// The wave battle's manager: its running flag, battlefield and pools.
/// STAND-IN: no battle ever runs; pause and resume keep the time scale (until the battle
/// rules are built). The pools, the movement boundary, the zombie spawner and the pickups are
/// what units already use of it.
#pragma once
#include <string>

#include "battle/Effect.h"
#include "battle/FieldItem.h"
#include "battle/ZombieManager.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "platform/core/Math.h"
#include "units/FlameDamageCharacter.h"
#include "units/Projectile.h"
#include "units/Weapon.h"

namespace vosk {

class BattleManager : public Singleton<BattleManager> {
public:
    /// Stores the time scale and sets 0; ResumeGame sets the stored one again.
    virtual void PauseGame();
    virtual void ResumeGame();

    /// A wave battle runs.
    bool isStartGame = false;
    /// The battlefield object under which effects, projectiles and pickups are placed.
    engine::Ref<engine::GameObject> battleTransform;
    ObjectPooler<Effect> effectPooler{"Prefabs/Battle/Effect/"};
    ObjectPooler<Weapon> weaponPooler{"Prefabs/Battle/Weapon/"};
    // STAND-IN until flow lands: the projectile and burning-effect pools.
    ObjectPooler<Projectile> projectilePooler{"Prefabs/Battle/Projectile/"};
    ObjectPooler<FlameDamageCharacter> flamePooler{"Prefabs/Battle/Projectile/Flame/"};
    ObjectPooler<FieldItem> itemPooler{"Prefabs/Battle/Items/"};
    /// While a unit is in battle mode in the town scene each of its target steps ends inside
    /// this rectangle (setting).
    engine::Rect playerMovingBoundary;
    /// The wave's zombie spawner.
    engine::Ref<ZombieManager> zombieManager;

    /// A pickup of that name from the item pool under the battlefield; nullptr (logged) when
    /// the pool cannot make it.
    virtual FieldItem* GetItem(const std::string& path);

private:
    float pausedTimeScale_ = 1;
};

}  // namespace vosk
