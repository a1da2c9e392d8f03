/*
 * Fires a beam that hits at once and then only has to be seen out. The targeted Shoot lays the
 * beam, restarts the animation, deals the damage and leaves WaitAnimation to call Complete when
 * the animation stops. LayOut serves both Shoot overloads, and `wait_` holds the single pending
 * wait, which OnComplete cancels.
 */
#include "units/ElectricProjectile.h"

#include <cmath>

#include "foundation/Targeting.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "units/HPObject.h"

namespace vosk {

void ElectricProjectile::LayOut(engine::Vector3 from, engine::Vector3 to) {
    if (!sprite) return;
    const float length = engine::Vector2::Distance(engine::Vector2(from), engine::Vector2(to));
    const float angle = Targeting::GetAngle(engine::Vector2(from), engine::Vector2(to));
    // Only the width follows the distance; the sprite keeps its own height.
    sprite->SetSize({length, sprite->size().y});
    sprite->transform().SetRotation(angle);
    // The beam's sprite is centred: half its length out, it starts at the projectile.
    const float a = angle * 0.017453292f;
    // A beam of length 4 at angle 0 has its centre 2 units along x from `from`, so its near end
    // lies on `from`.
    sprite->transform().SetPosition(from +
                                    engine::Vector3{std::cos(a), std::sin(a), 0} * (length * 0.5f));
}

// Without a target the animation still plays and the shot still completes; nothing is laid out or
// hurt.
void ElectricProjectile::Shoot(HPObject* target, int shotDamage, bool cri) {
    gameObject()->SetActive(true);
    damage = shotDamage;
    isCri = cri;
    if (target) LayOut(transform().position(), target->transform().position());
    if (ani) {
        ani->ResetToBeginning();
        ani->Play();
    }
    // The hit can destroy this projectile, so nothing of it may be touched until `self` is
    // checked.
    engine::Ref<ElectricProjectile> self(this);
    if (target) target->Damage(shotDamage, DamageType::NORMAL, cri);
    if (!self) return;
    complete = false;
    if (wait_) StopCoroutine(wait_);
    wait_ = {};
    // The hit may also have switched this object off, in which case no wait is started.
    if (gameObject()->activeInHierarchy()) wait_ = StartCoroutine(WaitAnimation());
}

engine::Routine ElectricProjectile::WaitAnimation() {
    // The wait lasts at least one frame, even without an animation.
    do {
        co_await engine::WaitForEndOfFrame();
    } while (ani && ani->isPlaying());
    // Cleared before Complete so that OnComplete finds no handle and does not stop the coroutine
    // it is running in.
    wait_ = {};
    Complete();
}

void ElectricProjectile::Shoot(engine::Vector3 from, engine::Vector3 to, int, bool) {
    LayOut(from, to);
    if (ani) ani->ResetToBeginning();
}

void ElectricProjectile::OnComplete() {
    if (wait_) StopCoroutine(wait_);
    wait_ = {};
}

ENGINE_COMPONENT_BASE(ElectricProjectile, "ElectricProjectile", "Projectile",
                      ENGINE_FIELD(ElectricProjectile, sprite),
                      ENGINE_FIELD(ElectricProjectile, ani));

}  // namespace vosk
