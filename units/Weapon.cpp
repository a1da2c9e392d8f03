/*
 * Trigger contacts, unlocks, added ammo and finished cool-downs or reloads meet in TryStartAttack,
 * which asks AttackWouldStart and then records an Attack routine. That routine picks a target,
 * plays the animation, waits, strikes through ActuallyAttack and hands over to CheckAttackCool or
 * Reloading, whose last step calls TryStartAttack again. The shared state attackCoroutine,
 * isAttacking, currentAttackCool and currentAmmo keeps a second cycle out, so a path that ends
 * early has to reset what it set. OnDisable puts that state back when the weapon is hidden. The
 * readers at the end fill the attack values and projectile offsets from JSON.
 */
#include "units/Weapon.h"

#include <algorithm>
#include <cmath>

#include "foundation/RandomPick.h"
#include "foundation/ShownScene.h"
#include "foundation/SoundManager.h"
#include "foundation/Targeting.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "units/CharacterMove.h"
#include "units/Projectile.h"
#include "units/RaycastHitCollider.h"
#include "units/UnitRules.h"
#include "units/UnitScene.h"

namespace vosk {
namespace {

/// The scene being entered: the game's target, or the shown one with no game.
SceneId SceneBeingEntered() {
    return UnitRules::Current().TargetScene();
}

bool BattleRuns() {
    const UnitScene* scene = UnitScene::Serving();
    return scene && scene->BattleRunning();
}

engine::Vector2 XY(engine::Vector3 v) {
    return {v.x, v.y};
}

}  // namespace

engine::Vector3 Weapon::DirectionOffset::For(FaceDirection facing) const {
    switch (facing) {
        case FaceDirection::RIGHT:
            return right;
        case FaceDirection::LEFT:
            return left;
        case FaceDirection::FORWARD:
            return forward;
        case FaceDirection::BACK:
            return back;
        default:
            return engine::Vector3::zero();
    }
}

// --- The unit ------------------------------------------------------------------------------------

Character* Weapon::Unit() {
    if (Character* unit = character.get()) return unit;  // one look at the handle: every stay asks
    // Runs on the first call and whenever the handle is empty. While the handle holds a unit, a
    // weapon moved under another parent still answers with the first one.
    character = GetComponentInParent<Character>();
    return character.get();
}

bool Weapon::UnitAlive() {
    // A weapon without a unit counts as not alive here and starts no attack, whereas the contact
    // handlers switch the weapon off only for a unit that is present and dead.
    const Character* unit = Unit();
    return unit && unit->alive;
}

// --- Set-up --------------------------------------------------------------------------------------

void Weapon::Awake() {
    const size_t angles = attackData.projectileAngles.size();
    if (!projectileOffsets.empty() && projectileOffsets.size() < angles) {
        engine::Debug::LogError("Weapon '" + name() + "': " + std::to_string(angles) +
                                " projectile angles but " +
                                std::to_string(projectileOffsets.size()) +
                                " offsets; the missing ones fire without an offset");
        projectileOffsets.resize(angles);
    }
}

void Weapon::Start() {
    Unit();
    engine::GameObject* go = gameObject();
    const bool explore = SceneBeingEntered() == SceneId::EXPLORE;
    const bool made =
        RaycastHitCollider::KeepSceneArea(*go, explore, circleCollider, attackCollider);
    // The explore area always reaches the weapon's range; a found circle keeps its own radius.
    if (RaycastHitCollider* sight = attackCollider.get())
        sight->radius = attackData.range;
    else if (made && circleCollider)
        circleCollider->radius = attackData.range;
    Character* unit = Unit();
    // Without unit data the template's own attack values stay in force.
    if (!unit || !unit->data) return;
    SetAttackData(*unit->data);
    const Character::ModelData& model = unit->data->modelData;
    // Has to come after SetAttackData, which writes the full attackRange. With attackRange 12 and
    // nightRange 10 the range becomes 6.5; with attackRange 10 or less it is left alone.
    if (go->layer() == engine::LayerMask::NameToLayer("Player") &&
        ShownScene::Get() == SceneId::EXPLORE && model.attackRange > model.nightRange)
        SetAttackRange(model.nightRange * 0.65f);
}

void Weapon::Init() {
    if (attackCollider)
        attackCollider->SetEnabled(true);
    else if (circleCollider)
        circleCollider->SetEnabled(true);
    attackTargets.clear();
    SetAttackCool(0);
    currentAmmo = attackData.maxAmmo;
}

void Weapon::SetAttackData(const Character::Data& data) {
    // The cheat multiplies this local copy and not the unit's stats, so calling the method again
    // does not compound it: atk 20 gives 300 each time.
    int damage = data.statData.atk;
    if (UnitRules::Current().IsCheat(Cheat::Type::ATK_BUFF) &&
        gameObject()->layer() == engine::LayerMask::NameToLayer("Player"))
        damage *= 15;
    attackData.damage = damage;
    attackData.cool = data.modelData.attackCool;
    attackData.range = data.modelData.attackRange;
    attackData.cri = data.statData.cri;
    if (attackData.maxAmmo > 0) currentAmmo = attackData.maxAmmo;
    SetRangeArea(attackData.range);
}

void Weapon::SetAttackRange(float range) {
    attackData.range = range;
    SetRangeArea(range);
}

void Weapon::SetRangeArea(float radius) {
    if (RaycastHitCollider* sight = attackCollider.get()) {
        sight->radius = radius;
        sight->SetEnabled(true);
    } else if (engine::CircleCollider2D* circle = circleCollider.get()) {
        circle->radius = radius;
        circle->SetEnabled(true);
    }
}

float Weapon::GetDistance() const {
    if (const RaycastHitCollider* sight = attackCollider.get()) return sight->radius - 0.01f;
    if (const engine::CircleCollider2D* circle = circleCollider.get())
        return circle->radius - 0.01f;
    return 0;
}

void Weapon::SetCurrentWeapon() {
    if (Character* unit = Unit()) unit->SetAttackSprite(sprite);
}

void Weapon::SetExplore() {
    attackData.moving = true;
}

std::string Weapon::GetAmmoState() const {
    if (attackData.maxAmmo == 0) return "infinite";
    return std::to_string(currentAmmo) + "/" + std::to_string(attackData.maxAmmo);
}

void Weapon::ChargeAmmo(int ammo) {
    currentAmmo += ammo;
    // An empty finite magazine keeps GatesShut true, so added rounds may be the one thing a
    // waiting attack lacked.
    TryStartAttack();
}

// --- Showing, hiding, death -------------------------------------------------------------------

void Weapon::Active(bool active) {
    gameObject()->SetActive(active);
    if (active) return;
    attackTargets.clear();
    if (attackCoroutine) StopCoroutine(attackCoroutine);
    attackCoroutine = {};
    SetAttackCool(0);
}

void Weapon::OnEnable() {
    // Switched off, it heard no contact notices: a stay may bring one it missed.
    attackTargets.OnSettle([](void* weapon, bool) { static_cast<Weapon*>(weapon)->SyncQuiet(); },
                           this);
    attackTargets.Unsettle();
}

void Weapon::SetAttackCool(float seconds) {
    // Whether stays are quiet depends on this value being above 0, so code that starts or ends a
    // cool-down goes through here. CheckAttackCool subtracts from the field directly because the
    // answer stays the same until its loop ends.
    currentAttackCool = seconds;
    SyncQuiet();
}

void Weapon::SyncQuiet() {
    // Settled and cooling, a stay finds the attack shut and its unit alive (a unit's death
    // switches its weapon off): it does nothing, and need not be called.
    SetStaysQuiet(attackTargets.Settled() && currentAttackCool > 0 && UnitAlive());
}

void Weapon::Dead() {
    gameObject()->SetActive(false);
    CloseReloadIndicator();
}

void Weapon::OnDisable() {
    if (attackCoroutine) StopCoroutine(attackCoroutine);
    attackCoroutine = {};
    // Hiding the weapon ends its cool-down and reload routines too. A weapon shown again without
    // a reset (battle mode off and on) must still be able to attack: it owes no cool-down, and
    // a reload cut short is done.
    StopAllCoroutines();
    animationCoroutine_ = {};
    SetAttackCool(0);
    if (reloading_) currentAmmo = attackData.maxAmmo;
    reloading_ = false;
    attackAnimation = isAttacking = false;
    attackTargets.clear();
    CloseReloadIndicator();
    // Reads the handle without the parent search of Unit(). The alive test keeps a dying unit's
    // state from being overwritten with IDLE.
    Character* unit = character.get();
    if (unit && unit->alive) unit->SetState(Character::State::IDLE);
}

void Weapon::CloseReloadIndicator() {
    // The handle is emptied even when no scene is there to take the marker back, and a repeated
    // call finds it empty and closes nothing twice.
    if (engine::Component* marker = reloadIndicator.get())
        if (UnitScene* scene = UnitScene::Serving()) scene->CloseMarker(marker);
    reloadIndicator = nullptr;
}

// --- Targets -------------------------------------------------------------------------------------

void Weapon::OnTriggerEnter2D(engine::Collider2D* other) {
    OnContact(other);
}

void Weapon::OnTriggerStay2D(engine::Collider2D* other) {
    // While every contact is filed, a stay can only start the attack, and mostly finds it
    // winding up or cooling.
    if (attackTargets.Settled() && !AttackWouldStart()) {
        // A dead unit also makes AttackWouldStart false, so this early way out has to look for it;
        // otherwise the weapon of a dead unit would stay on.
        if (const Character* unit = Unit(); unit && !unit->alive) gameObject()->SetActive(false);
        return;
    }
    // A target still filed needs no new search: only the attack's start is looked at again.
    if (HPObject* hp = attackTargets.Heard(other)) {
        const Character* unit = Unit();
        if (unit && !unit->alive) {
            gameObject()->SetActive(false);
            return;
        }
        // A filed target may have lost its side or been disabled since it was added, so it is
        // admitted afresh before it can start an attack.
        if (Admits(hp)) TryStartAttack();
        return;
    }
    OnContact(other);
}

void Weapon::OnTriggerExit2D(engine::Collider2D* other) {
    HPObject* hp = other->GetComponent<HPObject>();
    if (!hp) return;
    // RemoveAttackTarget is virtual and takes only the target, so the collider reaches it through
    // this field. It must be null again afterwards, or a later direct removal would be taken for
    // this contact's exit.
    exiting_ = other;
    RemoveAttackTarget(hp);
    exiting_ = nullptr;
}

void Weapon::OnContact(engine::Collider2D* other) {
    const Character* unit = Unit();
    if (unit && !unit->alive) {
        gameObject()->SetActive(false);
        return;
    }
    if (HPObject* hp = other->GetComponent<HPObject>())
        FileTarget(hp, other);
    else
        attackTargets.Refused();
}

bool Weapon::Admits(const HPObject* enemy) const {
    if (!gameObject()->activeInHierarchy() || !enemy || enemy->side == HPObject::Side::NONE ||
        !enemy->enabled())
        return false;
    // The layers keep a unit's areas off its own body; a template on the wrong layer must still
    // not make a unit strike itself.
    const Character* unit = character.get();
    return !unit || unit->gameObject() != enemy->gameObject();
}

void Weapon::AddAttackTarget(HPObject* enemy) {
    FileTarget(enemy, nullptr);
}

void Weapon::FileTarget(HPObject* enemy, const engine::Collider2D* via) {
    if (!Admits(enemy)) {
        if (via) attackTargets.Refused();
        return;
    }
    // Filing comes before the start attempt because GatesShut refuses while no target is filed.
    // For the first target to arrive, the other order would leave the attack unstarted at this
    // contact.
    attackTargets.Add(enemy, via);
    TryStartAttack();
}

void Weapon::RemoveAttackTarget(HPObject* enemy) {
    attackTargets.Remove(*enemy, exiting_);
}

bool Weapon::HasEnemy() const {
    return attackTargets.HasAny();
}

void Weapon::CheckDeadTarget() {
    // Usable is false for null as well, so entries whose figure no longer exists go together with
    // the dead and the inactive ones.
    attackTargets.RemoveIf([](const HPObject* hp) { return !Usable(hp); });
}

HPObject* Weapon::ClosestTarget() const {
    return Targeting::GetClosestTransform(transform().position(), attackTargets).get();
}

bool Weapon::CanAttacking() {
    // More than a query: on failure it stops the recorded attack routine. OpenAttack and Recheck
    // call it from inside that very routine, so they return nullptr and the routine must end at
    // once.
    if (HasEnemy() && UnitAlive()) return true;
    isAttacking = false;
    if (attackCoroutine) StopCoroutine(attackCoroutine);
    attackCoroutine = {};
    return false;
}

bool Weapon::AttackWouldStart() {
    // Winding up and cooling first (the gates open with the cool-down): the stays of a fight
    // mostly find one of them.
    if (attackCoroutine || isAttacking || GatesShut()) return false;
    return isActiveAndEnabled() && UnitAlive();
}

void Weapon::TryStartAttack() {
    // Every attack routine opens with the gates: while they are shut (a cool-down, an empty
    // magazine, a town at peace) a routine would end in its first step, and the stays of every
    // target ask each physics step.
    if (!AttackWouldStart()) return;
    attackCoroutine = StartCoroutine(Attack());
}

void Weapon::IsLock(bool lock) {
    isLock = lock;
    // The unlock goes through the one attack routine, so repeated unlocks never run two attack
    // cycles side by side.
    if (!lock) TryStartAttack();
}

// --- The attack ----------------------------------------------------------------------------------

engine::Routine Weapon::Attack() {
    if (isLock) co_return;
    // Held as a Ref because the wind-up spans frames in which the figure may be destroyed; a raw
    // pointer would then dangle, while the Ref reads as null and Recheck picks another target.
    engine::Ref<HPObject> target(OpenAttack());
    if (!target) co_return;
    PlayAttackAnimation(target.get());
    isAttacking = true;
    // A delay of 0.5 waits 0.4999 seconds. The max keeps a delay of 0 from turning into a negative
    // wait.
    co_await engine::WaitForSeconds(std::max(0.f, attackData.attackDelay - kTimeSlack));

    target = Recheck(target.get());
    if (!target) co_return;
    // The strike runs damage listeners, which may destroy this weapon. The Ref lives in the
    // routine's own frame, so it can be asked before any member is touched again.
    engine::Ref<Weapon> self(this);
    ActuallyAttack(target.get());
    if (!self) co_return;
    // The charge goes first because CoolOrReload decides on what is left. With maxAmmo 3 the third
    // strike takes currentAmmo from 1 to 0 and a reload follows; the first two lead to cool-downs.
    SpendCharge();
    CoolOrReload();
}

// --- Steps of an attack routine (shared with the weapon variants) -------------------------------

bool Weapon::Usable(const HPObject* figure) {
    return figure && figure->alive && figure->gameObject()->activeInHierarchy();
}

// A maxAmmo of 0 or less leaves the ammo gate open whatever currentAmmo says.
bool Weapon::GatesShut() const {
    // The cheap gates first: the scene's is a look-up.
    return currentAttackCool > 0 || (attackData.maxAmmo > 0 && currentAmmo == 0) || !HasEnemy() ||
           (ShownScene::Get() == SceneId::TOWN && !BattleRuns());
}

bool Weapon::AttackGatesOpen() {
    if (GatesShut()) {
        // A routine that ends at the gates has to clear its own record, since AttackWouldStart
        // refuses for as long as attackCoroutine is set.
        attackCoroutine = {};
        return false;
    }
    return true;
}

HPObject* Weapon::OpenAttack() {
    if (!AttackGatesOpen()) return nullptr;
    HPObject* target = ClosestTarget();
    // The nearest entry may be a figure that died while still filed. All unusable entries are
    // dropped before the second search, so that search cannot return another dead one.
    if (target && !Usable(target)) {
        CheckDeadTarget();
        if (!CanAttacking()) return nullptr;
        target = ClosestTarget();
    }
    if (!target) {
        // Nothing filed within reach of the search: as if there were no target. Entries of
        // figures destroyed meanwhile go, so they do not count as targets any more.
        CheckDeadTarget();
        attackCoroutine = {};
    }
    return target;
}

HPObject* Weapon::Recheck(HPObject* target) {
    // Only usability is asked, so a target that left the range area during the wind-up but still
    // lives remains the target.
    if (Usable(target)) return target;
    CheckDeadTarget();
    if (!CanAttacking()) return nullptr;
    HPObject* next = ClosestTarget();
    if (!next) {
        CheckDeadTarget();
        // Unlike OpenAttack, this runs after the wind-up has set isAttacking. Left true, the flag
        // would block every later start.
        isAttacking = false;
        attackCoroutine = {};
    }
    return next;
}

void Weapon::SpendCharge() {
    attackCoroutine = {};
    // Both tests matter: an unlimited weapon's count is not touched, and a finite one stops at 0,
    // the value GatesShut compares with.
    if (attackData.maxAmmo >= 1 && currentAmmo >= 1) --currentAmmo;
}

void Weapon::StartCool() {
    if (!UnitAlive() || !gameObject()->activeInHierarchy()) return;
    // Flag and cool-down are set before the routine starts. With cool 0 CheckAttackCool does not
    // wait at all and goes straight to TryStartAttack, which would refuse if isAttacking were
    // still true.
    isAttacking = false;
    SetAttackCool(attackData.cool);
    StartCoroutine(CheckAttackCool());
}

void Weapon::CoolOrReload() {
    if (attackData.maxAmmo < 1 || currentAmmo > 0) {
        StartCool();
    } else if (UnitAlive() && gameObject()->activeInHierarchy()) {
        // No cool-down is set on this path, so during a reload it is the empty magazine alone that
        // holds the gates shut.
        isAttacking = false;
        StartCoroutine(Reloading());
    }
}

void Weapon::PlayAttackAnimation(HPObject* target) {
    if (animationCoroutine_) StopCoroutine(animationCoroutine_);
    animationCoroutine_ = StartCoroutine(StartAttackAnimation(target));
}

engine::Routine Weapon::StartAttackAnimation(engine::Ref<HPObject> target) {
    attackAnimation = true;
    // The weapon's own position stands in when there is no target, so the unit's state call still
    // gets a point to aim at.
    engine::Vector3 aim = target ? target->transform().position() : transform().position();
    Character* unit = Unit();
    if (unit) unit->SetState(Character::State::ATTACK, transform().position(), aim);
    if (!attackData.sound.empty() && SoundManager::HasInstance())
        SoundManager::Instance()->PlayEffect(gameObject(), attackData.sound, attackData.soundVol,
                                             false);
    if (unit) co_await unit->CompleteAnimation();
    attackAnimation = false;
    // The target may have moved during the animation, so the unit ends up facing its present
    // position; if the target is gone, the last aim is kept.
    if (target) aim = target->transform().position();
    animationCoroutine_ = {};
    // The unit is fetched again from its handle because the pointer taken before the wait may no
    // longer be valid.
    if (Character* u = character.get())
        u->SetState(Character::State::IDLE, transform().position(), aim);
}

engine::Routine Weapon::CheckAttackCool() {
    // The first subtraction comes a frame after the start, so a cool-down of n frames ends on
    // the n-th frame after the strike.
    const int started = engine::Time::frameCount();
    // A cool-down of 0.5 at frames of 0.1 takes five subtractions. If rounding leaves 0.00001
    // after the fifth, the slack ends the loop there and saves a sixth frame.
    while (currentAttackCool > kTimeSlack) {
        co_await engine::WaitForEndOfFrame();
        // The first wait can end within the frame of the strike, whose frame time had already
        // passed before the cool-down began, so that frame is not subtracted.
        if (engine::Time::frameCount() == started) continue;
        currentAttackCool -= engine::Time::deltaTime();  // still cooling: quiet as it was
    }
    // Clears the remainder the slack allowed. GatesShut tests for above 0, so a leftover of
    // 0.00005 would keep the gates shut and make TryStartAttack do nothing.
    SetAttackCool(0);
    TryStartAttack();
}

engine::Routine Weapon::Reloading() {
    float remaining = attackData.reloadingDuration;
    // Tells OnDisable that a reload is under way, so hiding the weapon fills the magazine instead
    // of leaving it empty with no routine to refill it.
    reloading_ = true;
    // An earlier marker is handed back before its handle is overwritten below; after that nothing
    // here could close it.
    CloseReloadIndicator();
    if (UnitScene* scene = UnitScene::Serving()) {
        Character* unit = Unit();
        reloadIndicator =
            scene->ShowReloadMarker(unit ? &unit->transform() : &transform(), remaining);
    }
    const int started = engine::Time::frameCount();
    while (remaining > kTimeSlack) {
        co_await engine::WaitForEndOfFrame();
        if (engine::Time::frameCount() == started) continue;
        // Targets that die during the reload are dropped as it runs, so the attempt at the end
        // does not count them as enemies.
        CheckDeadTarget();
        remaining -= engine::Time::deltaTime();
    }
    CloseReloadIndicator();
    reloading_ = false;
    // The magazine has to be full before TryStartAttack, because GatesShut refuses a finite weapon
    // with 0 rounds.
    currentAmmo = attackData.maxAmmo;
    TryStartAttack();
}

// --- The strike ----------------------------------------------------------------------------------

void Weapon::ShowCriticalMarker(const HPObject* target, engine::Vector3 from) {
    UnitScene* scene = UnitScene::Serving();
    if (!scene || !target) return;
    scene->ShowCriticalMarker(target->GetClosestPostion(from));
}

void Weapon::ActuallyAttack(HPObject* target) {
    const engine::Vector3 at = transform().position();
    if (attackData.projectile.empty()) {
        const bool cri = RandomPick::RandomRange(0, 100) < attackData.cri;
        struck_.clear();
        if (attackData.atkNum <= 0) {
            if (target) struck_.emplace_back(target);
        } else {
            Targeting::GetClosestTransform(attackData.atkNum, at, attackTargets, struck_);
        }
        // A hit may end a unit and run its listeners: every figure is checked before use.
        for (const engine::Ref<HPObject>& ref : struck_) {
            HPObject* hp = ref.get();
            if (!hp) continue;
            if (cri) {
                hp->Damage(HPObject::CriticalDamage(attackData.damage), true);
                ShowCriticalMarker(ref.get(), at);
            } else {
                hp->Damage(attackData.damage, false);
            }
        }
        // Knockback is a second pass after all damage is dealt. The handles are read anew, so
        // figures destroyed by the first pass are skipped, as are those without a CharacterMove.
        if (attackData.force > 0) {
            for (const engine::Ref<HPObject>& ref : struck_) {
                HPObject* hp = ref.get();
                if (!hp) continue;
                CharacterMove* move = hp->GetComponent<CharacterMove>();
                if (!move) continue;
                // The factor turns degrees into radians for cos and sin. An angle of 90 with force
                // 4 gives a push of about (0, 4).
                const float a =
                    Targeting::GetAngle(XY(at), XY(hp->GetClosestPostion(at))) * 0.017453292f;
                move->Force({std::cos(a) * attackData.force, std::sin(a) * attackData.force, 0},
                            attackData.forceDuration);
            }
        }
        struck_.clear();
        return;
    }

    const Character* unit = Unit();
    const FaceDirection facing = unit ? unit->direction : FaceDirection::NONE;
    engine::Ref<Weapon> self(this);
    const std::vector<float>& angles = attackData.projectileAngles;
    // Fixed angles take precedence over numPerShot and angleRange, which are not read in this
    // branch. Angles of -10, 0 and 10 ask for three projectiles, each turned by its entry from the
    // aim.
    if (!angles.empty()) {
        for (size_t i = 0; i < angles.size() && self; ++i) {
            const engine::Vector3 offset = i < projectileOffsets.size()
                                               ? projectileOffsets[i].For(facing)
                                               : engine::Vector3::zero();
            ShootProjectile(target, offset, angles[i]);
        }
        return;
    }
    const DirectionOffset& offsets =
        projectileOffsets.empty() ? projectileOffset : projectileOffsets.front();
    const engine::Vector3 offset = offsets.For(facing);
    // Count and offset are worked out once before the loop, so the whole burst shares one spawn
    // offset while each shot draws its own spread. A numPerShot of 0 still fires one.
    const int count = attackData.numPerShot <= 0 ? 1 : attackData.numPerShot;
    for (int i = 0; i < count && self; ++i) {
        const float angle =
            attackData.angleRange > 0
                ? RandomPick::RandomRange(-attackData.angleRange, attackData.angleRange)
                : 0.f;
        ShootProjectile(target, offset, angle);
    }
}

void Weapon::ShootProjectile(HPObject* targetEnemy, engine::Vector3 initPosition, float angle) {
    if (!targetEnemy) return;
    const std::string& name = attackData.projectile;
    UnitScene* scene = UnitScene::Serving();
    Projectile* shot = scene ? scene->TakeProjectile(name, *gameObject()) : nullptr;
    if (!shot) return;

    engine::Vector3 spawn = transform().position();
    const engine::Vector2 scatter = attackData.spawnRange;
    if (scatter.x != 0 || scatter.y != 0) {
        const float x = RandomPick::RandomRange(-scatter.y, scatter.y);
        const float y = RandomPick::RandomRange(-scatter.x, scatter.x);
        spawn += engine::Vector3{x, y, 0};
    }
    spawn += initPosition;
    // The position is set before either Shoot call, so the projectile starts from its final spawn
    // point.
    shot->transform().SetPosition(spawn);

    const bool cri = RandomPick::RandomRange(0, 100) < attackData.cri;
    // A targeting projectile gets the figure and no direction, so the fan angle passed in and
    // ranAngle have no effect on it.
    if (attackData.targeting) {
        shot->Shoot(targetEnemy, attackData.damage, cri);
        return;
    }
    // Aimed from the final spawn point and not from the weapon's centre, so a shot that starts off
    // to one side still points at the target's body.
    const float aim = Targeting::GetAngle(XY(spawn), XY(targetEnemy->GetClosestPostion(spawn)));
    const float jitter = attackData.ranAngle != 0
                             ? RandomPick::RandomRange(-attackData.ranAngle, attackData.ranAngle)
                             : 0.f;
    // The three parts add up in degrees: an aim of 90, a fan angle of -10 and a jitter of 3 fire
    // at 83.
    shot->Shoot(jitter + aim + angle, attackData.damage, cri);
}

ENGINE_COMPONENT(Weapon, "Weapon", ENGINE_FIELD(Weapon, sprite),
                 ENGINE_FIELD(Weapon, projectileOffset), ENGINE_FIELD(Weapon, projectileOffsets),
                 ENGINE_FIELD(Weapon, isLock), ENGINE_FIELD(Weapon, attackData),
                 ENGINE_FIELD(Weapon, attackCollider), ENGINE_FIELD(Weapon, circleCollider),
                 ENGINE_FIELD(Weapon, isDebug));

}  // namespace vosk

namespace engine {

namespace {
template <class T>
void ReadKey(T& v, const nlohmann::json& j, const char* key, ReadContext& ctx) {
    // Looks the key up with find because at() would throw on a missing key, and here a missing key
    // is normal and leaves v as it was.
    if (auto f = j.find(key); f != j.end()) FieldTraits<T>::Read(v, *f, ctx);
}
}  // namespace

void FieldTraits<vosk::AttackData>::Read(vosk::AttackData& v, const nlohmann::json& j,
                                         ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("attack data is an object");
        return;
    }
    // Keys left out keep their values, so a nested template overrides only what differs.
    try {
        // Values are written one by one. If a key further down throws, those read before it keep
        // their new values, the rest keep their old ones, and the catch reports the error without
        // passing it on.
        ReadKey(v.attackDelay, j, "attackDelay", ctx);
        ReadKey(v.damage, j, "damage", ctx);
        ReadKey(v.range, j, "range", ctx);
        ReadKey(v.moving, j, "moving", ctx);
        ReadKey(v.cool, j, "cool", ctx);
        ReadKey(v.sound, j, "sound", ctx);
        ReadKey(v.soundVol, j, "soundVol", ctx);
        ReadKey(v.atkNum, j, "atkNum", ctx);
        ReadKey(v.numPerShot, j, "numPerShot", ctx);
        ReadKey(v.angleRange, j, "angleRange", ctx);
        ReadKey(v.maxAmmo, j, "maxAmmo", ctx);
        ReadKey(v.reloadingDuration, j, "reloadingDuration", ctx);
        ReadKey(v.projectile, j, "projectile", ctx);
        ReadKey(v.projectileTerm, j, "projectileTerm", ctx);
        ReadKey(v.spawnRange, j, "spawnRange", ctx);
        ReadKey(v.projectileAngles, j, "projectileAngles", ctx);
        ReadKey(v.ranAngle, j, "ranAngle", ctx);
        ReadKey(v.targeting, j, "targeting", ctx);
        ReadKey(v.force, j, "force", ctx);
        ReadKey(v.forceDuration, j, "forceDuration", ctx);
        ReadKey(v.cri, j, "cri", ctx);
    } catch (const std::exception& e) {
        ctx.Error(std::string("attack data: ") + e.what());
    }
}

void FieldTraits<vosk::Weapon::DirectionOffset>::Read(vosk::Weapon::DirectionOffset& v,
                                                      const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a projectile offset is an object");
        return;
    }
    // Works like the attack data above: an object with only "left" changes that one offset and
    // keeps the other three.
    try {
        ReadKey(v.right, j, "right", ctx);
        ReadKey(v.left, j, "left", ctx);
        ReadKey(v.forward, j, "forward", ctx);
        ReadKey(v.back, j, "back", ctx);
    } catch (const std::exception& e) {
        ctx.Error(std::string("projectile offset: ") + e.what());
    }
}

}  // namespace engine
