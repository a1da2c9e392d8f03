/// An explosion that hurts what its hit area touches for a moment, the damage falling off from
/// its centre by each figure's nearest point: a shell's or a thrown bomb's blast, a unit's death
/// explosion. It is a child shown only while it goes off.
///
/// Explosion(damage): the object shows, the animation restarts; the hit area is off for
/// `explosionDelay`, on for `explosionDuration`, then off; when the animation (if any) has
/// ended too, the object hides and `completeEvent` runs. One routine per object: a second
/// Explosion replaces the running one (new damage, animation and window), and Cancel ends it
/// without the completion, so a completed projectile's late blast can never complete the
/// projectile's next shot.
///
/// Falloff: d = distance to the nearest point of the touching body's bounds, e = d -
/// maxDamageDistance; e <= 0 takes the full damage, else floor(minDamage x damage) + floor((1 -
/// e / (w - maxDamageDistance)) x (damage - min)), w the hit area's half width. An area no wider
/// than the full-damage distance gives the edge's share to everything beyond it.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "units/UnitEvent.h"

namespace engine {
class Collider2D;
}

namespace vosk {

class UI2DSpriteAnimation;

class ExplosionObject : public engine::Component {
public:
    /// The area that hits (setting; on the explosion's own object).
    engine::Ref<engine::Collider2D> hitCollider;
    float explosionDelay = 0;
    float explosionDuration = 0;
    /// Optional frame animation; the explosion lasts until it has played.
    engine::Ref<UI2DSpriteAnimation> ani;
    float maxDamageDistance = 0.5f;
    /// Share of the damage kept at the edge.
    float minDamage = 0.5f;
    /// Set by each explosion.
    int damage = 0;
    /// Runs when an explosion is over (a projectile completes itself here).
    UnitEvent<ExplosionObject*> completeEvent;

    virtual void Explosion(int explosionDamage);
    /// Ends a running explosion at once: area off, hidden, no completion.
    void Cancel();
    bool IsExploding() const { return static_cast<bool>(routine_); }

    /// The falloff rule by nearest point, for a figure `distance` from the centre.
    static int Falloff(int damage, float distance, float maxDamageDistance, float minDamage,
                       float halfWidth);

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Routine Run();
    void SetArea(bool on);

    engine::Coroutine routine_;
};

}  // namespace vosk
