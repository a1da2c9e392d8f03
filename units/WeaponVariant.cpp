/*
 * Gates an attack, picks and re-picks its target, and closes it with ammo and cool-down. Clearing
 * attackCoroutine marks the routine as finished, while isAttacking is reset separately.
 */
#include "units/WeaponVariant.h"

#include "battle/BattleManager.h"
#include "foundation/ShownScene.h"
#include "platform/core/GameObject.h"
#include "units/HPObject.h"

namespace vosk {

bool WeaponVariant::Usable(const HPObject* figure) {
    return figure && figure->alive && figure->gameObject()->activeInHierarchy();
}

HPObject* WeaponVariant::OpenAttack() {
    // HasInstance comes first, so Instance is not called without a manager; a town lacking one
    // counts as having no battle.
    const bool townWithoutBattle =
        ShownScene::Get() == SceneId::TOWN &&
        !(BattleManager::HasInstance() && BattleManager::Instance()->isStartGame);
    if (townWithoutBattle || !HasEnemy() || currentAttackCool > 0 ||
        (attackData.maxAmmo > 0 && currentAmmo == 0)) {
        attackCoroutine = {};
        return nullptr;
    }
    HPObject* target = ClosestTarget();
    // The closest target may be dead or inactive, so the dead are handled before choosing again.
    if (target && !Usable(target)) {
        CheckDeadTarget();
        if (!CanAttacking()) return nullptr;
        target = ClosestTarget();
    }
    if (!target) {
        CheckDeadTarget();
        attackCoroutine = {};
    }
    return target;
}

HPObject* WeaponVariant::Recheck(HPObject* target) {
    if (Usable(target)) return target;
    CheckDeadTarget();
    if (!CanAttacking()) return nullptr;
    HPObject* next = ClosestTarget();
    if (!next) {
        CheckDeadTarget();
        // Reset here but not in OpenAttack, because the attack is already under way by this point.
        isAttacking = false;
        attackCoroutine = {};
    }
    return next;
}

void WeaponVariant::SpendCharge() {
    attackCoroutine = {};
    // With maxAmmo 6, a last charge drops from 1 to 0 and OpenAttack then refuses; with maxAmmo 0
    // nothing is counted.
    if (attackData.maxAmmo >= 1 && currentAmmo >= 1) --currentAmmo;
}

void WeaponVariant::StartCool() {
    if (!UnitAlive() || !gameObject()->activeInHierarchy()) return;
    isAttacking = false;
    currentAttackCool = attackData.cool;
    StartCoroutine(CheckAttackCool());
}

}  // namespace vosk
