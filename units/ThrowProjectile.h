/// A thrown bomb: a shot at a target moves it in a straight line to the point of the target's
/// body nearest to it while its body rises and falls in an arc (`throwDuration` and
/// `throwHeight` at `defaultDistance`, both in proportion to the distance); where it comes down
/// its explosion goes off (with the multiplied damage when critical), and the explosion's end
/// completes it. A contact on the way is struck as by a plain projectile. A thrown projectile
/// without an explosion object is refused: its template is reported when it loads, and its
/// shots go straight back to the pool.
#pragma once
#include "platform/core/Object.h"
#include "platform/motion/Tween.h"
#include "units/Projectile.h"

namespace engine {
class GameObject;
}

namespace vosk {

class ThrowProjectile : public Projectile {
public:
    float throwDuration = 1;
    float throwHeight = 1;
    /// The visible thrown body, raised and lowered, and its shadow.
    engine::Ref<engine::GameObject> throwObj;
    engine::Ref<engine::GameObject> shadowObj;
    /// The distance at which the throw takes `throwDuration` and reaches `throwHeight`.
    float defaultDistance = 3;

    void Shoot(HPObject* target, int shotDamage, bool cri) override;
    using Projectile::Shoot;
    void Awake() override;

protected:
    void OnComplete() override;

private:
    void Land();
    void KillTweens();

    engine::Tween move_;
    engine::Sequence arc_;
};

}  // namespace vosk
