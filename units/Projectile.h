/// The pooled missile that weapons, turrets and the air-drop bombs fire. A shot gives it its
/// damage, the critical flag and a target, two points or a direction; it flies straight at its
/// speed for at most `lifeDuration`, strikes the health it touches (`Hit`), optionally sets off
/// its explosion and pushes the struck unit back, then completes: hidden and back in the
/// projectile pool of the running scene (explore, arena, else the battle), once.
///
///   armed (Shoot) -> flying (bullet shown) -> struck: bullet hidden -> complete (pooled)
///                                          \-> explosion going off -> its completion -> complete
///
/// A shot at a target flies toward the middle of the target's body. Contacts: a figure with health
/// is struck; without an explosion object any contact completes the projectile (with
/// `splashDamage` the rest of that physics step's contacts are struck too); with one, contacts
/// without health are passed through and each further hit sets the explosion off anew. A
/// completion cancels a blast still running, so nothing of an old shot reaches the next one.
/// A projectile that no pool made (the air-drop bomb's fire) has `pooled` false and is only
/// hidden.
///
/// Variants: ElectricProjectile, FlameProjectile, ThrowProjectile. Main thread only.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "units/DamageType.h"

namespace engine {
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine

namespace vosk {

class ExplosionObject;
class HPObject;

class Projectile : public engine::Component {
public:
    // --- Settings -------------------------------------------------------------------------------
    /// Units per second.
    float speed = 0;
    /// Longest flight, seconds.
    float lifeDuration = 0;
    /// Knockback factor (times the velocity) and seconds; 0: none.
    float force = 0;
    float forceDuration = 0;
    /// Contacts keep being struck after completion within the same physics step.
    bool splashDamage = false;
    DamageType damageType = DamageType::NORMAL;
    /// Optional explosion, a child shown only when it goes off.
    engine::Ref<ExplosionObject> explosionObj;
    /// The visible bullet; hiding it ends the flight.
    engine::Ref<engine::GameObject> bulletObj;
    /// Goes back to a pool when it completes (false: a projectile no pool made).
    bool pooled = true;

    // --- State ----------------------------------------------------------------------------------
    int damage = 0;
    bool complete = true;
    engine::Vector3 flyMove;
    bool isCri = false;

    // --- Shots ----------------------------------------------------------------------------------
    virtual void Shoot(HPObject* target, int shotDamage, bool cri);
    virtual void Shoot(engine::Vector3 from, engine::Vector3 to, int shotDamage, bool cri);
    /// `angle` in degrees from the +x axis.
    virtual void Shoot(float angle, int shotDamage, bool cri);
    /// min(|v|, 1) with the sign of v.
    virtual float EvaluateInputValue(float vectorPosition);
    /// Starts the flight: a first step at once, then one at the end of every frame while the
    /// projectile is live, within its life time and its bullet shows.
    virtual void Fly();
    virtual void Hit(HPObject* enemy);
    /// Hidden and back in its pool, once per shot.
    void Complete();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

protected:
    /// The arming every shot starts with: live again, damage and flag kept, shown, the bullet
    /// on, the explosion hidden.
    void Arm(int shotDamage, bool cri);
    /// Flies with `velocity`, turned to `angle`.
    void Launch(engine::Vector3 velocity, float angle);
    /// Called by Complete before the projectile hides (variants stop their own work there).
    virtual void OnComplete() {}
    /// Ends the flight.
    void StopFlight() { flight_ = Flight::NONE; }

private:
    /// The flight is stepped by the projectile itself, so a shot allocates nothing.
    enum class Flight { NONE, FLYING, LINGERING };
    void Step();
    Flight flight_ = Flight::NONE;
    float flightTime_ = 0;
    /// A splash projectile struck: it completes once the step's contacts are through.
    bool completePending_ = false;
};

}  // namespace vosk
