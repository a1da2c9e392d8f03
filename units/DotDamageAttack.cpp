/*
 * Strikes without a projectile: Attack gathers its targets in `struck_`, hurts them one by one,
 * then spends a charge and starts the cool-down, all without suspending.
 */
#include "units/DotDamageAttack.h"

#include "foundation/Targeting.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "units/HPObject.h"

namespace vosk {

engine::Routine DotDamageAttack::Attack() {
    if (!AttackGatesOpen()) co_return;
    struck_.clear();
    // With `atkNum` at 0 nobody is picked, yet the charge and the cool-down still follow.
    if (attackData.atkNum > 0)
        Targeting::GetClosestTransform(attackData.atkNum, transform().position(), attackTargets,
                                       struck_);
    // A hit may destroy this weapon, so `self` is tested before any member is touched again.
    engine::Ref<DotDamageAttack> self(this);
    for (const engine::Ref<HPObject>& figure : struck_) {
        if (figure) figure->Damage(attackData.damage);
        if (!self) co_return;
    }
    struck_.clear();
    SpendCharge();
    StartCool();
}

ENGINE_COMPONENT_BASE(DotDamageAttack, "DotDamageAttack", "Weapon");

}  // namespace vosk
