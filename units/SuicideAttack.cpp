/*
 * Kills the attacker's own unit after the delay; the target opens the attack and is passed to the
 * animation but is not checked again before the death.
 */
#include "units/SuicideAttack.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "units/Character.h"
#include "units/HPObject.h"

namespace vosk {

engine::Routine SuicideAttack::Attack() {
    engine::Ref<HPObject> target(OpenAttack());
    if (!target) co_return;
    PlayAttackAnimation(target.get());
    isAttacking = true;
    co_await engine::WaitForSeconds(std::max(0.f, attackData.attackDelay - kTimeSlack));
    engine::Ref<SuicideAttack> self(this);
    if (Character* unit = Unit())
        if (HPObject* own = unit->GetHPObj()) own->Dead(DamageType::NORMAL);
    // Dead may have destroyed this weapon, so nothing of it is touched before this check.
    if (!self) co_return;
    SpendCharge();
}

ENGINE_COMPONENT_BASE(SuicideAttack, "SuicideAttack", "Weapon");

}  // namespace vosk
