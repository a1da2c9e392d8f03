#include "units/Weapon.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

Character* Weapon::Unit() {
    if (!character) character = GetComponentInParent<Character>();
    return character.get();
}

void Weapon::Active(bool active) {
    gameObject()->SetActive(active);
    if (!active) isAttacking = attackAnimation = false;
}

void Weapon::Init() {}

void Weapon::SetAttackData(const Character::Data& data) {
    damage = data.statData.atk;
    cri = data.statData.cri;
    cool = data.modelData.attackCool;
    range = data.modelData.attackRange;
}

void Weapon::SetAttackRange(float attackRange) {
    range = attackRange;
}

void Weapon::SetCurrentWeapon() {
    if (Character* unit = Unit()) unit->SetAttackSprite(sprite);
}

void Weapon::SetExplore() {
    movingAttack = true;
}

void Weapon::Dead() {
    gameObject()->SetActive(false);
}

void Weapon::OnDisable() {
    isAttacking = attackAnimation = false;
}

ENGINE_COMPONENT(Weapon, "Weapon", ENGINE_FIELD(Weapon, sprite), ENGINE_FIELD(Weapon, isLock),
                 ENGINE_FIELD(Weapon, movingAttack));

}  // namespace vosk
