/// A flame: flies like a shot by angle with its animation playing, passes through units and
/// strikes each one it touches, per contact: after `delay` seconds a burning effect named `path`
/// from the scene's flame pool is set on the struck unit (or, without `path` or without a flame
/// pool in the scene, direct FIRE damage); critical shots burn with the multiplied damage. It
/// completes after `duration` seconds (looping), or when its one run of the animation ends.
#pragma once
#include <string>

#include "platform/core/Object.h"
#include "units/Projectile.h"

namespace vosk {

class UI2DSpriteAnimation;

class FlameProjectile : public Projectile {
public:
    /// Template name of the burning effect; empty: direct FIRE damage.
    std::string path;
    /// Seconds before the burning effect is attached.
    float delay = 0;
    engine::Ref<UI2DSpriteAnimation> ani;
    /// Seconds of flight; 0 or less: one run of the animation.
    float duration = 0;

    void Shoot(float angle, int shotDamage, bool cri) override;
    using Projectile::Shoot;
    void Hit(HPObject* enemy) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Routine Run();
    engine::Routine Attach(engine::Ref<HPObject> figure, int burn);
};

}  // namespace vosk
