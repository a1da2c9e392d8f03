/// The steps the weapon variants share with the base attack routine: the opening (the gates,
/// the closest target with the dead re-checked, the attack animation toward it) and the close
/// (the routine forgotten, one charge of a finite magazine spent, the cool-down). The variants
/// (WeaponDelay, DotDamageAttack, SuicideAttack, Summoner) replace only the attack routine.
#pragma once
#include "platform/core/Object.h"
#include "units/Weapon.h"

namespace vosk {

class WeaponVariant : public Weapon {
protected:
    /// The gates of an attack: a town without a running battle, no target, a cool-down or an
    /// empty finite magazine end it (the routine forgotten). Otherwise the closest target,
    /// re-chosen past a dead one; nullptr when the attack is over.
    HPObject* OpenAttack();
    /// The target again after a wait: the same while usable, else the closest after dropping
    /// the dead; nullptr (the attack over) when none is left.
    HPObject* Recheck(HPObject* target);
    /// The routine forgotten and one charge of a finite magazine spent.
    void SpendCharge();
    /// With the unit alive and shown: not attacking, the cool-down started.
    void StartCool();
    static bool Usable(const HPObject* figure);
};

}  // namespace vosk
