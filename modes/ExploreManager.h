/// The controller of the explore scene.
/// STAND-IN: runs no explore (until the explore rules are built). Its pools, the map object
/// and the culling distance are what units use of it, through UnitScene (ExploreUnits).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/Effect.h"
#include "battle/FieldItem.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "units/Character.h"
#include "units/FlameDamageCharacter.h"
#include "units/Projectile.h"
#include "units/UnitScene.h"

namespace vosk {

class Missile;
struct Character;

class ExploreManager : public Singleton<ExploreManager> {
public:
    /// Serves the run's units (UnitScene) from here on, until destroyed.
    void Awake() override;
    void OnDestroy() override;

    /// The leader and every crew member refresh their roster entries.
    virtual void UpdateCurrentCharacters();
    /// A pickup of that name from the run's item pool under the map; nullptr (logged) when the
    /// pool cannot make it.
    virtual FieldItem* GetItem(const std::string& path);

    // STAND-IN until the explore run is built: no crew to heal, no missiles, no shake.
    virtual Missile* GetMissile(const std::string& path);
    virtual void PutMissile(Missile* missile);
    virtual void ShakeCam(engine::Vector3 position, float strength);
    /// A kit on the most hurt member of the crew; true when one was healed.
    virtual bool AutoHeal();
    /// The leader and the crew.
    virtual std::vector<Character*> GetCharacters();
    /// A kit dropped on a member of the crew: counted and reported.
    virtual void HealCharacter(Character* character);

    // STAND-IN until the explore run lands: what the pickups use of it; they do nothing.
    /// A pickup back into the run's item pool.
    virtual void PutItem(FieldItem* item) {
        if (item) itemPooler.Put(item);
    }
    /// Moves are inverted for `duration` seconds.
    virtual void SetConfusion(float duration) { (void)duration; }
    /// The screen darkens by `amount` for `duration` seconds.
    virtual void SetShadowColor(float amount, float duration) { (void)amount, (void)duration; }

    ObjectPooler<Effect> effectPooler{"Prefabs/Battle/Effect/"};
    ObjectPooler<FieldItem> itemPooler{"Prefabs/Battle/Items/"};
    /// Projectiles fired on the run, placed under the map.
    ObjectPooler<Projectile> projectilePooler{"Prefabs/Battle/Projectile/"};
    /// The burning effects of flames. STAND-IN until the explore rules land.
    ObjectPooler<FlameDamageCharacter> flamePooler{"Prefabs/Battle/Projectile/Flame/"};
    /// The object of the current explore map: parent of pooled effects and pickups.
    engine::Ref<engine::GameObject> battleTransform;
    /// Enemy units farther from the camera hide their recognition and weapon objects.
    float showDistance = 10;
    /// Seconds of the light and shadow tweens (the units' own setting).
    inline static float& lightInitDuration = Character::lightInitDuration;

private:
    std::unique_ptr<UnitScene> units_;
};

}  // namespace vosk
