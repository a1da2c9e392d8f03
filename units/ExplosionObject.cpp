/*
 * Plays a timed blast. Explosion stores the damage, shows the object and starts Run, which opens
 * the hit area after a delay, closes it again, waits for the animation, hides the object and fires
 * `completeEvent`. While the area is open, OnTriggerEnter2D hurts entering figures according to
 * distance. Cancel ends the sequence early and does not fire the event.
 */
#include "units/ExplosionObject.h"

#include <cmath>

#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "units/BlastFalloff.h"
#include "units/HPObject.h"

namespace vosk {

// Takes the same inputs as ExplosionDamage::Falloff but asks for the other rounding, so the two
// need not agree to the last point.
int ExplosionObject::Falloff(int damage, float distance, float maxDamageDistance, float minDamage,
                             float halfWidth) {
    return BlastFalloff(damage, distance, maxDamageDistance, minDamage, halfWidth,
                        FalloffRounding::KEPT_PART_DOWN);
}

void ExplosionObject::Awake() {
    if (!hitCollider) hitCollider = GetComponent<engine::Collider2D>();
}

void ExplosionObject::SetArea(bool on) {
    if (hitCollider) hitCollider->SetEnabled(on);
}

void ExplosionObject::Explosion(int explosionDamage) {
    damage = explosionDamage;
    gameObject()->SetActive(true);
    if (!gameObject()->activeInHierarchy()) return;  // under a hidden parent: nothing goes off
    if (ani) {
        ani->ResetToBeginning();
        ani->Play();
    }
    // A new blast replaces a running one; otherwise the old run would close the area and hide the
    // object in the middle of the new one.
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
    routine_ = StartCoroutine(Run());
}

engine::Routine ExplosionObject::Run() {
    // Also closes an area that a run cut short may have left open, so nobody is hurt during the
    // delay.
    SetArea(false);
    co_await engine::WaitForSeconds(explosionDelay);
    SetArea(true);
    // With a delay of 0.2 and a duration of 0.3 the area is open from about 0.2 to 0.5 seconds
    // after the start.
    co_await engine::WaitForSeconds(explosionDuration);
    SetArea(false);
    while (ani && ani->isPlaying()) co_await engine::WaitForEndOfFrame();
    routine_ = {};
    gameObject()->SetActive(false);
    // Comes last, so a listener may call Explosion again without this run hiding the new blast.
    completeEvent.Invoke(this);
}

void ExplosionObject::Cancel() {
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
    // The stopped run can no longer close the area, so it is done here.
    SetArea(false);
    gameObject()->SetActive(false);
}

void ExplosionObject::OnDisable() {
    // Hidden with its parent (a pooled unit or projectile): the blast is over for good.
    routine_ = {};
}

void ExplosionObject::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!hitCollider || !hitCollider->isActiveAndEnabled()) return;
    HPObject* figure = other->gameObject()->GetComponent<HPObject>();
    if (!figure) return;
    const engine::Vector3 at = transform().position();
    // Measured to the nearest point of the figure's bounds, not its centre: a figure centred 2
    // units away along x with a half-width of 0.5 counts as 1.5 away.
    const engine::Vector3 p = other->bounds().ClosestPoint(at);
    const float d = engine::Vector2::Distance(engine::Vector2(at), engine::Vector2(p));
    figure->Damage(
        Falloff(damage, d, maxDamageDistance, minDamage, hitCollider->bounds().extents.x));
}

ENGINE_COMPONENT(ExplosionObject, "ExplosionObject", ENGINE_FIELD(ExplosionObject, hitCollider),
                 ENGINE_FIELD(ExplosionObject, explosionDelay),
                 ENGINE_FIELD(ExplosionObject, explosionDuration),
                 ENGINE_FIELD(ExplosionObject, ani),
                 ENGINE_FIELD(ExplosionObject, maxDamageDistance),
                 ENGINE_FIELD(ExplosionObject, minDamage), ENGINE_FIELD(ExplosionObject, damage));

}  // namespace vosk
