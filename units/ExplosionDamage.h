/// The air-drop bomb's blast: a circle area that the bomb switches on and off, hurting every
/// figure that enters it while on, the damage falling off by the figure's centre distance.
///
/// Falloff: d = distance from the blast's centre to the figure's position, e = d -
/// maxDamageDistance; e <= 0 takes the full damage, else damage - floor(e / (r -
/// maxDamageDistance) x (damage - floor(minDamage x damage))), r the circle's own radius (not
/// scaled). A circle no larger than the full-damage distance gives the edge's share beyond it.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
}  // namespace engine

namespace vosk {

class ExplosionDamage : public engine::Component {
public:
    /// The circle area (setting; on this object).
    engine::Ref<engine::CircleCollider2D> circleCollider;
    float maxDamageDistance = 0.5f;
    float minDamage = 0.5f;
    /// Set by the bomb.
    int damage = 0;

    static int Falloff(int damage, float distance, float maxDamageDistance, float minDamage,
                       float radius);

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace vosk
