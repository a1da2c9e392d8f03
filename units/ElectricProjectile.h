/// An instant beam: a shot at a target stretches the tiled beam sprite from the projectile to
/// the target, turns it there, plays the beam animation and hurts the target at once (NORMAL;
/// a critical shot is only coloured, neither multiplied nor marked); it completes when the
/// animation has played. A shot between two points only lays the beam out.
#pragma once
#include "platform/core/Object.h"
#include "units/Projectile.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class UI2DSpriteAnimation;

class ElectricProjectile : public Projectile {
public:
    /// Tiled; its width is set to the beam's length.
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<UI2DSpriteAnimation> ani;

    void Shoot(HPObject* target, int shotDamage, bool cri) override;
    void Shoot(engine::Vector3 from, engine::Vector3 to, int shotDamage, bool cri) override;
    using Projectile::Shoot;

protected:
    void OnComplete() override;

private:
    void LayOut(engine::Vector3 from, engine::Vector3 to);
    engine::Routine WaitAnimation();
    engine::Coroutine wait_;
};

}  // namespace vosk
