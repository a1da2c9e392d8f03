/// A suicide attacker: after its attack animation and `attackDelay` its own unit dies on the
/// spot, and what the death sets off (its death explosion, its death handlers) does the damage.
/// It obeys no lock; a unit killed during the delay does not die a second time.
#pragma once
#include "units/Weapon.h"

namespace vosk {

class SuicideAttack : public Weapon {
public:
    engine::Routine Attack() override;
};

}  // namespace vosk
