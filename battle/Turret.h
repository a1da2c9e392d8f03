/// A placed mechanic's own attacker: whatever hostile figure enters its attack trigger becomes a
/// target, and one routine aims at the nearest, plays the sound and muzzle effect of that
/// facing, waits the attack delay, strikes (directly, with critical hits, or by projectile) and
/// cools down, for as long as the turret's object is active.
///
/// The routine starts with the first target and whenever a target comes while none runs (a
/// pooled body used again, whose routine ended when it was switched off). Only figures of the
/// other camp are filed: the player's turrets (side PLAYER or OBSTACLE) take zombies, a zombie
/// side's turret takes the player's figures, whatever the layers of the templates let through.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "units/HPObject.h"
#include "units/Weapon.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
class GameObject;
}  // namespace engine

namespace vosk {

class FieldObject;
struct Character;

/// Where the muzzle effect of each facing shows and how it is turned.
struct TurretAttackData {
    engine::Ref<engine::GameObject> rightEffect, leftEffect, forwardEffect, backEffect;
};

class Turret : public engine::Component {
public:
    using Targets = std::map<HPObject::Side, std::map<std::string, HPObject*>>;

    // Settings.
    AttackData attackData;
    /// The muzzle effect's template in the battle's effect pool; empty: none.
    std::string fireEffect;
    engine::Ref<FieldObject> fieldObj;
    TurretAttackData turretAttackData;
    engine::Ref<engine::CircleCollider2D> attackCollider;

    Targets attackTargets;
    engine::Coroutine attackCoroutine;

    /// (Re)starts the attack routine.
    virtual void Init();
    virtual void AddAttackTarget(HPObject* enemy);
    virtual void RemoveAttackTarget(HPObject* enemy);
    bool HasEnemy() const;
    bool IsAttacking() const { return running_; }
    void SetAttackData(int damage, float radius, float damageCool);
    /// The index of the unit nearest to the turret (0 for none nearer than 1000).
    int GetClosestCharacter(const std::vector<Character*>& characters) const;
    /// Whether figures of `side` are this turret's enemies.
    bool IsHostile(HPObject::Side side) const;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnDisable() override;

private:
    engine::Routine Attack();
    void StartAttack();
    HPObject* Closest() const;
    void Fire(FaceDirection facing);
    void Hit(HPObject* target);
    HPObject::Side OwnSide() const;

    bool running_ = false;
};

}  // namespace vosk
