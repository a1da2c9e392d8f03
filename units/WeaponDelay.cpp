/*
 * Runs a two-strike attack as a coroutine: choose a target, animate, wait, strike, wait, strike,
 * then spend one charge and cool or reload. The target is checked again before each strike, and
 * the charge goes only after both. SecondAttack, a projectile spread, stands apart from that
 * routine.
 */
#include "units/WeaponDelay.h"

#include <algorithm>

#include "foundation/RandomPick.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "units/HPObject.h"

namespace vosk {

engine::Routine WeaponDelay::Attack() {
    if (isLock) co_return;
    engine::Ref<HPObject> target(OpenAttack());
    if (!target) co_return;
    PlayAttackAnimation(target.get());
    isAttacking = true;
    // The clamp keeps the wait from going negative when attackDelay is shorter than kTimeSlack.
    co_await engine::WaitForSeconds(std::max(0.f, attackData.attackDelay - kTimeSlack));

    engine::Ref<WeaponDelay> self(this);
    for (int strike = 0; strike < 2; ++strike) {
        if (strike == 1)
            co_await engine::WaitForSeconds(std::max(0.f, secondAttackDelay - kTimeSlack));
        target = Recheck(target.get());
        if (!target) co_return;
        ActuallyAttack(target.get());
        // Tested right after the strike, since the next pass and the closing calls still use this
        // weapon's members.
        if (!self) co_return;
    }
    SpendCharge();
    CoolOrReload();
}

void WeaponDelay::SecondAttack(HPObject* target) {
    const Character* unit = character.get();
    const engine::Vector3 offset =
        unit ? secondAttackOffset.For(unit->direction) : engine::Vector3{};
    // A count of zero or less still fires one projectile.
    const int count = attackData.numPerShot > 0 ? attackData.numPerShot : 1;
    for (int i = 0; i < count; ++i) {
        // Rolled per projectile: with angleRange 15, each gets its own angle between -15 and 15.
        const float angle =
            attackData.angleRange > 0
                ? RandomPick::RandomRange(-attackData.angleRange, attackData.angleRange)
                : 0.f;
        ShootProjectile(target, offset, angle);
    }
}

ENGINE_COMPONENT_BASE(WeaponDelay, "WeaponDelay", "Weapon",
                      ENGINE_FIELD(WeaponDelay, secondAttackDelay),
                      ENGINE_FIELD(WeaponDelay, secondAttackOffset));

}  // namespace vosk
