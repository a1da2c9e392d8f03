/*
 * Hurts a figure once per entry into the circle, by an amount that shrinks with the distance
 * between the two objects' positions. OnTriggerEnter2D measures that distance and Falloff turns it
 * into damage through BlastFalloff.
 */
#include "units/ExplosionDamage.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "units/BlastFalloff.h"
#include "units/HPObject.h"

namespace vosk {

// For damage 101, full-damage distance 0.5, share 0.5 and radius 2.5, a figure at 1.5 is halfway
// out: the most it can lose is 101 - 50 = 51, half of that rounds down to 25, and 76 remains.
int ExplosionDamage::Falloff(int damage, float distance, float maxDamageDistance, float minDamage,
                             float radius) {
    return BlastFalloff(damage, distance, maxDamageDistance, minDamage, radius,
                        FalloffRounding::LOST_PART_DOWN);
}

void ExplosionDamage::Awake() {
    // A circle assigned in the settings wins over the one found on this object.
    if (!circleCollider) circleCollider = GetComponent<engine::CircleCollider2D>();
}

void ExplosionDamage::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!circleCollider || !circleCollider->isActiveAndEnabled()) return;
    HPObject* figure = other->gameObject()->GetComponent<HPObject>();
    if (!figure) return;
    const float d = engine::Vector2::Distance(engine::Vector2(transform().position()),
                                              engine::Vector2(figure->transform().position()));
    figure->Damage(Falloff(damage, d, maxDamageDistance, minDamage, circleCollider->radius));
}

ENGINE_COMPONENT(ExplosionDamage, "ExplosionDamage", ENGINE_FIELD(ExplosionDamage, circleCollider),
                 ENGINE_FIELD(ExplosionDamage, maxDamageDistance),
                 ENGINE_FIELD(ExplosionDamage, minDamage), ENGINE_FIELD(ExplosionDamage, damage));

}  // namespace vosk
