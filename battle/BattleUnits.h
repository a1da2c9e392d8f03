/// The town battle's side of UnitScene: its shot, flame, weapon, effect and pickup pools, its
/// zombies, whether a battle runs and where the player's units may walk.
#pragma once
#include "battle/SceneUnits.h"

namespace vosk {

class BattleManager;

class BattleUnits : public SceneUnits {
public:
    explicit BattleUnits(BattleManager& battle);

    ObjectPooler<Weapon>* WeaponPool() override;
    void DropItem(const std::string& name, engine::Vector3 position) override;
    void SpawnZombie(const std::string& path, engine::Vector3 position,
                     FaceDirection direction) override;
    void SummonZombie(int id, int level, engine::Vector3 position, float range) override;
    bool BattleRunning() const override;
    const engine::Rect* MovingBoundary() const override;

protected:
    engine::Transform* Field() override;

private:
    BattleManager& battle_;
};

}  // namespace vosk
