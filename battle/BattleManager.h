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
#include "game/SkillType.h"
#include "platform/core/Math.h"
#include "units/Projectile.h"
#include "units/Weapon.h"

namespace vosk {

class Missile;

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
    ObjectPooler<FieldItem> itemPooler{"Prefabs/Battle/Items/"};
    ObjectPooler<Projectile> projectilePooler{
        "Prefabs/Battle/Projectile/"};  // STAND-IN until flow lands
    /// While a unit is in battle mode in the town scene each of its target steps ends inside
    /// this rectangle (setting).
    engine::Rect playerMovingBoundary;
    /// The wave's zombie spawner.
    engine::Ref<ZombieManager> zombieManager;

    /// A pickup of that name from the item pool under the battlefield; nullptr (logged) when
    /// the pool cannot make it.
    virtual FieldItem* GetItem(const std::string& path);

    // STAND-IN until flow lands: a missile pool with no list of live missiles, no shake, no
    // skill dispatch and no heal count.
    /// A missile of template `path` under `battleTransform`.
    virtual Missile* GetMissile(const std::string& path);
    virtual void PutMissile(Missile* missile);
    /// Shakes the camera for an explosion at `position`.
    virtual void ShakeCam(engine::Vector3 position, float strength);
    /// A paid skill use: counted, reported, performed.
    virtual void Skill(SkillType type);
    /// A kit dropped on a survivor: counted and reported.
    virtual void HealCharacter(Character* character);
    ObjectPooler<Missile> missilePooler{"Prefabs/Battle/Missile/"};

private:
    float pausedTimeScale_ = 1;
};

}  // namespace vosk
