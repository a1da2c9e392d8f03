/*
 * Flies a shot to its landing point on two tweens started together: one carries the whole
 * transform along the ground line, the other raises and lowers the local height of throwObj. The
 * end of the first calls Land, which hides the visuals and passes the damage to the explosion.
 * Both tweens are killed before a new shot and again on completion, so a reused projectile is not
 * moved by its previous flight.
 */
#include "units/ThrowProjectile.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/motion/Tweens.h"
#include "units/ExplosionObject.h"
#include "units/HPObject.h"

namespace vosk {

void ThrowProjectile::Awake() {
    Projectile::Awake();
    if (!explosionObj)
        engine::Debug::LogError("ThrowProjectile '" + name() +
                                "' has no explosion object: its shots are refused");
}

void ThrowProjectile::KillTweens() {
    move_.Kill();
    arc_.Kill();
}

void ThrowProjectile::Shoot(HPObject* target, int shotDamage, bool cri) {
    Arm(shotDamage, cri);
    KillTweens();
    if (!explosionObj || !target) {
        // Nothing would ever bring it back from where it lands.
        Complete();
        return;
    }
    if (throwObj) throwObj->SetActive(true);
    if (shadowObj) shadowObj->SetActive(true);

    const engine::Vector3 at = transform().position();
    const engine::Vector3 landing = target->GetClosestPostion(at);
    // Measured in x and y only. With the defaults (distance 3, duration 1, height 1) a target 6
    // away gives a share of 2: a flight of 2 seconds, 2 high.
    const float dist = engine::Vector2::Distance(engine::Vector2(at), engine::Vector2(landing));
    const float share = defaultDistance > 0 ? dist / defaultDistance : 0.f;
    const float duration = throwDuration * share;

    move_ = engine::Tweens::Move(transform(), landing, duration)
                .SetEase(engine::Ease::Linear)
                .SetUpdate(false)
                .OnComplete([this] { Land(); });
    if (throwObj) {
        engine::Transform& body = throwObj->transform();
        // A flight cut short leaves the body partway up its arc, so the height starts again from 0
        // while x and z are kept.
        body.SetLocalPosition({body.localPosition().x, 0, body.localPosition().z});
        arc_ = engine::Tweens::NewSequence();
        arc_.Append(engine::Tweens::LocalMoveY(body, throwHeight * share, duration / 2)
                        .SetEase(engine::Ease::OutCirc))
            .Append(
                engine::Tweens::LocalMoveY(body, 0, duration / 2).SetEase(engine::Ease::InCirc));
        arc_.SetUpdate(false);
    }
}

void ThrowProjectile::Land() {
    // This runs from the completion of move_ itself, so the handle is dropped before anything
    // below can end the shot.
    move_ = {};
    if (complete || !explosionObj) return;
    if (shadowObj) shadowObj->SetActive(false);
    if (throwObj) throwObj->SetActive(false);
    explosionObj->Explosion(isCri ? HPObject::CriticalDamage(damage) : damage);
}

void ThrowProjectile::OnComplete() {
    KillTweens();
}

ENGINE_COMPONENT_BASE(ThrowProjectile, "ThrowProjectile", "Projectile",
                      ENGINE_FIELD(ThrowProjectile, throwDuration),
                      ENGINE_FIELD(ThrowProjectile, throwHeight),
                      ENGINE_FIELD(ThrowProjectile, throwObj),
                      ENGINE_FIELD(ThrowProjectile, shadowObj),
                      ENGINE_FIELD(ThrowProjectile, defaultDistance));

}  // namespace vosk
