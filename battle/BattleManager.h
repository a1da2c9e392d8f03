/// The wave battle's manager: its running flag, battlefield and pools.
/// STAND-IN: no battle ever runs; pause and resume keep the time scale (until the battle
/// rules are built). The pools, the movement boundary, the zombie spawner and the pickups are
/// what units already use of it.
#pragma once
#include <string>
#include <vector>

#include "battle/Effect.h"
#include "battle/FieldItem.h"
#include "battle/ItemData.h"
#include "battle/ItemType.h"
#include "battle/ZombieManager.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "platform/core/Math.h"
#include "ui/IndicatorObject.h"
#include "units/FlameDamageCharacter.h"
#include "units/Projectile.h"
#include "units/Weapon.h"

namespace engine {
class Camera;
class Collider2D;
}  // namespace engine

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
    ObjectPooler<FieldItem> itemPooler{"Prefabs/Battle/Items/"};
    ObjectPooler<Projectile> projectilePooler{
        "Prefabs/Battle/Projectile/"};  // STAND-IN until flow lands
    /// The burning effects of flames. STAND-IN until flow lands.
    ObjectPooler<FlameDamageCharacter> flamePooler{"Prefabs/Battle/Projectile/Flame/"};
    /// While a unit is in battle mode in the town scene each of its target steps ends inside
    /// this rectangle (setting).
    engine::Rect playerMovingBoundary;
    /// The wave's zombie spawner.
    engine::Ref<ZombieManager> zombieManager;

    /// A pickup of that name from the item pool under the battlefield; nullptr (logged) when
    /// the pool cannot make it.
    virtual FieldItem* GetItem(const std::string& path);

    // STAND-IN until flow lands: what the spawner and the pickups use of the battle.
    /// Ends a running battle as won.
    virtual void ClearWave() { isStartGame = false; }
    /// The collider every zombie walks at; nullptr without a barricade.
    virtual engine::Collider2D* GetTownBarricadeCollider() { return nullptr; }
    /// A pickup back into the item pool.
    virtual void PutItem(FieldItem* item) {
        if (item) itemPooler.Put(item);
    }
    /// A pickup told the battle it was collected; nothing to do.
    virtual void GetItem(const ItemData& data, engine::Transform* from) { (void)data, (void)from; }
    /// Pickup markers and the camera and parent they are shown through.
    ObjectPooler<IndicatorObject> indicatorPooler{"Prefabs/Battle/Items/"};
    engine::Ref<engine::Camera> battleUICamera;
    engine::Ref<engine::GameObject> uiParent;
    /// Pickup kinds that get a screen marker, and those a magnet pulls.
    std::vector<ItemType> indicatorItemTypes;
    std::vector<ItemType> magneticItemTypes;

private:
    float pausedTimeScale_ = 1;
};

}  // namespace vosk
