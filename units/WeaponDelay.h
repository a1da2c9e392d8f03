/// A weapon that strikes twice per attack: the ordinary strike after `attackDelay`, then again
/// `secondAttackDelay` later at the target of that moment (the closest when the first one is
/// gone). Both strikes together take one charge of a finite magazine.
#pragma once
#include "units/Weapon.h"

namespace vosk {

class WeaponDelay : public Weapon {
public:
    float secondAttackDelay = 0;
    /// Spawn offsets by facing of SecondAttack's projectiles.
    DirectionOffset secondAttackOffset;

    engine::Routine Attack() override;
    /// Fires `numPerShot` projectiles from `secondAttackOffset`; the attack routine does not
    /// use it (its second strike is the ordinary strike).
    void SecondAttack(HPObject* target);
};

}  // namespace vosk
