/// A unit's weapon, on a child of the unit (its object on layer "Player" or "Enemy"), pooled by
/// the battle under its template name; `AttackData`, the attack values of a weapon or turret
/// template; and `WeaponData`, a weapon row naming such a template.
///
/// The range is a trigger area around the unit (a circle, or on explore runs the line-of-sight
/// area that stops at walls). Every health component that enters it is filed under its side and
/// `ID`. While targets are present and the unit lives, one recorded attack routine runs:
///
///   waiting -target filed / cool-down or reload over / unlock-> winding up (attack animation,
///     attackDelay) -strike-> cooling (cool) or, with the magazine empty, reloading
///     (reloadingDuration, the "reloading" marker over the unit) -> winding up or waiting
///
/// With a target always in range strikes come every attackDelay + cool seconds, and after the
/// strike that empties the magazine the next comes reloadingDuration + attackDelay later. Every
/// path that starts the attack routine starts it only when none is recorded and none winds up,
/// so two attack cycles never run side by side (an unlock included). Waits accept a tenth of a
/// millisecond short, so durations of whole frames are not pushed a frame late by the rounding
/// of the frame time.
///
/// The strike is direct (the chosen target, or the `atkNum` nearest; one critical roll for all;
/// knockback) or a fan of pooled projectiles from the running scene's projectile pool, each
/// with its own critical roll. Main thread only.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "units/Character.h"
#include "units/HPObject.h"
#include "units/TargetMap.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
}  // namespace engine

namespace vosk {

class RaycastHitCollider;

/// The attack values of a weapon or turret template. Damage, cool-down, range and critical
/// chance are overwritten from the unit's stats (SetAttackData).
struct AttackData {
    /// Seconds from the start of the attack animation to the strike.
    float attackDelay = 0;
    int damage = 0;
    /// Radius of the range area.
    float range = 0;
    /// The unit may move while its attack animation plays.
    bool moving = false;
    /// Seconds of cool-down after a strike.
    float cool = 0;
    /// Effect sound of the attack; empty: none.
    std::string sound;
    float soundVol = 1;
    /// Direct hits: 0 or less strikes the chosen target only, N > 0 the N nearest.
    int atkNum = 0;
    /// Projectiles per attack when `projectileAngles` is empty; 0 or less: one.
    int numPerShot = 0;
    /// Random spread in degrees of each projectile (-angleRange..angleRange) when above 0.
    float angleRange = 0;
    /// Magazine size; 0 or less: unlimited.
    int maxAmmo = 0;
    float reloadingDuration = 0;
    /// Projectile template name; empty: direct hits.
    std::string projectile;
    /// Not used.
    float projectileTerm = 0;
    /// Random scatter of the spawn point; (0, 0): none.
    engine::Vector2 spawnRange;
    /// A fixed fan: one projectile per entry at that angle offset (degrees).
    std::vector<float> projectileAngles;
    /// Further random aim jitter in degrees (-ranAngle..ranAngle).
    float ranAngle = 0;
    /// The projectile is given the target itself instead of a direction.
    bool targeting = false;
    /// Knockback strength of a direct hit; 0: none.
    float force = 0;
    float forceDuration = 0;
    /// Critical chance in percent.
    int cri = 0;
};

/// A weapon row of the battle's weapon table.
struct WeaponData {
    int id = 0;
    std::string name;
    /// The weapon template's name in the battle's weapon pool.
    std::string path;
    int defaultAmmo = 0;
    int maxAmmo = 0;
    int cost = 0;
    int costAmmo = 0;
    int damage = 0;
    float damageCool = 0;
    float damageDelay = 0;
    float range = 0;
    int statATK = 0;
    int statSPD = 0;
    int statMAG = 0;
};

class Weapon : public engine::Component {
public:
    /// The spawn offset of a projectile for each facing of the unit (none for NONE).
    struct DirectionOffset {
        engine::Vector3 right;
        engine::Vector3 left;
        engine::Vector3 forward;
        engine::Vector3 back;
        engine::Vector3 For(FaceDirection facing) const;
    };

    /// Waits end this much early, so a duration of whole frames ends on its frame.
    static constexpr float kTimeSlack = 1e-4f;

    // --- Settings -----------------------------------------------------------------------------
    /// The unit's attack animations by facing, handed to the unit by SetCurrentWeapon.
    Character::DirectionSprite sprite;
    DirectionOffset projectileOffset;
    /// When it has entries its first replaces `projectileOffset`, and entry i goes with
    /// `attackData.projectileAngles` entry i. A template with fewer entries than angles is
    /// reported when the weapon wakes; a missing entry means no offset.
    std::vector<DirectionOffset> projectileOffsets;
    AttackData attackData;
    /// The line-of-sight range area (explore runs).
    engine::Ref<RaycastHitCollider> attackCollider;
    /// The circular range area (every other scene).
    engine::Ref<engine::CircleCollider2D> circleCollider;

    // --- State --------------------------------------------------------------------------------
    TargetMap attackTargets;
    /// A locked weapon starts no attack.
    bool isLock = false;
    /// Not used.
    engine::Vector3 attackTargetPosition;
    int currentAmmo = 0;
    /// The one attack routine; empty while none runs.
    engine::Coroutine attackCoroutine;
    /// Not used.
    bool isDebug = false;
    /// Between the start of an attack and its strike.
    bool isAttacking = false;
    engine::Ref<Character> character;
    /// The attack animation plays.
    bool attackAnimation = false;
    /// The reload marker while one is shown.
    engine::Ref<engine::Component> reloadIndicator;
    /// Seconds left of the cool-down.
    float currentAttackCool = 0;

    // --- Overridable (variants replace Attack only) ------------------------------------------
    /// Range area on, targets cleared, no cool-down, a full magazine.
    virtual void Init();
    /// Adds `ammo` rounds; starts the attack routine when none runs.
    virtual void ChargeAmmo(int ammo);
    virtual void AddAttackTarget(HPObject* enemy);
    virtual void RemoveAttackTarget(HPObject* enemy);
    /// The attack routine.
    virtual engine::Routine Attack();

    // --- Operations ---------------------------------------------------------------------------
    bool IsLock() const { return isLock; }
    /// Unlocking with targets present starts the attack routine when none runs.
    void IsLock(bool lock);
    bool HasEnemy() const;
    /// The unit may move: it moves while attacking, or no attack animation plays.
    bool moving() const { return attackData.moving || !attackAnimation; }
    /// Explore leader and crew move while attacking.
    virtual void SetExplore();
    /// The range area's radius minus 0.01; 0 without one.
    float GetDistance() const;
    /// "infinite" without a magazine, else current "/" maximum.
    std::string GetAmmoState() const;
    /// True: shown; false: hidden, targets dropped, no attack, no cool-down.
    virtual void Active(bool active);
    /// The unit's attack, cool-down, range and critical chance; a full magazine; range on.
    virtual void SetAttackData(const Character::Data& data);
    virtual void SetAttackRange(float range);
    /// Gives the unit this weapon's attack animations.
    virtual void SetCurrentWeapon();
    /// Hidden, the reload marker closed.
    virtual void Dead();
    /// Removes every target that is dead or whose object is inactive.
    void CheckDeadTarget();
    /// Targets present and the unit alive; otherwise the attack is over (routine stopped).
    bool CanAttacking();
    /// The strike.
    void ActuallyAttack(HPObject* target);
    /// Fires one projectile from the weapon plus `initPosition` at `angle` degrees off the aim.
    void ShootProjectile(HPObject* targetEnemy, engine::Vector3 initPosition, float angle);
    engine::Routine StartAttackAnimation(engine::Ref<HPObject> target);
    /// Starts the attack animation at `target` in place of one still playing: every attack
    /// restarts the animation, so the wait for an earlier one's end would never be over.
    void PlayAttackAnimation(HPObject* target);
    engine::Routine CheckAttackCool();
    engine::Routine Reloading();
    /// Starts and records the attack routine when targets are present, none is recorded, the
    /// weapon is not winding up and the unit lives.
    void TryStartAttack();
    /// Whether TryStartAttack would start it now.
    bool AttackWouldStart();
    /// Keeps the weapon quiet for stays while they can do nothing (its targets settled, its
    /// attack cooling); called wherever either changes.
    void SyncQuiet();
    /// Sets the cool-down left, and with it whether the weapon is quiet for stays.
    void SetAttackCool(float seconds);

    /// Takes the "cri" marker and sets it on the point of `target`'s body nearest `from`,
    /// through the main camera (weapons, projectiles and turrets show critical hits so).
    static void ShowCriticalMarker(const HPObject* target, engine::Vector3 from);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

protected:
    // Steps of an attack routine, shared by the weapon variants (WeaponDelay, DotDamageAttack,
    // SuicideAttack, Summoner), which replace only the routine.
    /// The gates of an attack: a town without a running battle, no target, a cool-down or an
    /// empty finite magazine end it (the routine forgotten); true when none does.
    bool AttackGatesOpen();
    /// The gates, without forgetting the routine.
    bool GatesShut() const;
    /// The gates, then the closest target, re-chosen past a dead one; nullptr when the attack
    /// is over.
    HPObject* OpenAttack();
    /// The target again after a wait: the same while usable, else the closest after dropping
    /// the dead; nullptr (the attack over) when none is left.
    HPObject* Recheck(HPObject* target);
    /// The routine forgotten and one charge of a finite magazine spent.
    void SpendCharge();
    /// With the unit alive and shown: not attacking, the cool-down started.
    void StartCool();
    /// As StartCool, or the reload in its place when the finite magazine is empty.
    void CoolOrReload();
    static bool Usable(const HPObject* figure);

    Character* Unit();
    bool UnitAlive();
    /// The nearest target under 100 units of the weapon, or nullptr.
    HPObject* ClosestTarget() const;
    /// Range area on with `radius`: the line-of-sight area when there is one, else the circle.
    void SetRangeArea(float radius);
    void CloseReloadIndicator();

private:
    void OnContact(engine::Collider2D* other);
    /// Whether `enemy` may be filed: the weapon shown, a side, enabled, not its own unit.
    bool Admits(const HPObject* enemy) const;
    /// AddAttackTarget of `enemy` as met by the collider `via` (its stays then cost a lookup).
    void FileTarget(HPObject* enemy, const engine::Collider2D* via);
    std::vector<engine::Ref<HPObject>> struck_;
    /// The collider whose contact's exit is being heard (RemoveAttackTarget's removal is then
    /// that contact's own).
    const engine::Collider2D* exiting_ = nullptr;
    bool reloading_ = false;
    /// The attack animation's routine while it plays.
    engine::Coroutine animationCoroutine_;
};

}  // namespace vosk

namespace engine {

template <>
struct FieldTraits<vosk::AttackData> {
    static void Read(vosk::AttackData& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(vosk::AttackData& dst, const vosk::AttackData& src, CopyContext&) {
        dst = src;
    }
};

template <>
struct FieldTraits<vosk::Weapon::DirectionOffset> {
    static void Read(vosk::Weapon::DirectionOffset& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(vosk::Weapon::DirectionOffset& dst, const vosk::Weapon::DirectionOffset& src,
                     CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
