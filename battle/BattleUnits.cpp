/*
 * Answers the units' requests by passing them on to the one battle manager given at construction.
 * It keeps a reference and no state of its own, so each answer reflects the manager's fields at
 * the moment of the call, and it must not outlive that manager.
 */
#include "battle/BattleUnits.h"

#include "battle/BattleManager.h"
#include "battle/FieldItem.h"
#include "battle/ZombieManager.h"
#include "platform/core/GameObject.h"

namespace vosk {

// The base class is built before `battle_`, so its arguments come from the parameter and not from
// the member.
BattleUnits::BattleUnits(BattleManager& battle)
    : SceneUnits(SceneId::TOWN, battle,
                 {battle.effectPooler, battle.projectilePooler, &battle.flamePooler}),
      battle_(battle) {}

engine::Transform* BattleUnits::Field() {
    engine::GameObject* field = battle_.battleTransform.get();
    return field ? &field->transform() : nullptr;
}

ObjectPooler<Weapon>* BattleUnits::WeaponPool() {
    return &battle_.weaponPooler;
}

void BattleUnits::DropItem(const std::string& name, engine::Vector3 position) {
    // GetItem returns null when the pool cannot make the pickup; the drop is then skipped.
    if (FieldItem* item = battle_.GetItem(name)) item->Init(position);
}

void BattleUnits::SpawnZombie(const std::string& path, engine::Vector3 position,
                              FaceDirection direction) {
    // Without a zombie manager the request is silently dropped.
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
