#include "battle/BattleUnits.h"

#include "battle/BattleManager.h"
#include "battle/FieldItem.h"
#include "battle/ZombieManager.h"
#include "platform/core/GameObject.h"
#include "units/FlameDamageCharacter.h"

namespace vosk {

BattleUnits::BattleUnits(BattleManager& battle)
    : SceneUnits(SceneId::TOWN, battle, battle.effectPooler), battle_(battle) {}

engine::Transform* BattleUnits::EffectParent() {
    engine::GameObject* field = battle_.battleTransform.get();
    return field ? &field->transform() : nullptr;
}

Projectile* BattleUnits::TakeProjectile(const std::string& name, const engine::GameObject&) {
    return battle_.projectilePooler.Get(name, EffectParent());
}

bool BattleUnits::ReturnProjectile(Projectile* shot) {
    battle_.projectilePooler.Put(shot);
    return true;
}

FlameDamageCharacter* BattleUnits::TakeFlame(const std::string& path) {
    return battle_.flamePooler.Get(path, EffectParent());
}

void BattleUnits::ReturnFlame(FlameDamageCharacter* flame) {
    battle_.flamePooler.Put(flame);
}

ObjectPooler<Weapon>* BattleUnits::WeaponPool() {
    return &battle_.weaponPooler;
}

void BattleUnits::DropItem(const std::string& name, engine::Vector3 position) {
    if (FieldItem* item = battle_.GetItem(name)) item->Init(position);
}

void BattleUnits::SpawnZombie(const std::string& path, engine::Vector3 position,
                              FaceDirection direction) {
    if (ZombieManager* zombies = battle_.zombieManager.get())
        zombies->SpawnZombie(path, position, direction);
}

void BattleUnits::SummonZombie(int id, int level, engine::Vector3 position, float range) {
    if (ZombieManager* zombies = battle_.zombieManager.get())
        zombies->SummonZombie(id, level, position, range);
}

bool BattleUnits::BattleRunning() const {
    return battle_.isStartGame;
}

const engine::Rect* BattleUnits::MovingBoundary() const {
    return &battle_.playerMovingBoundary;
}

}  // namespace vosk
