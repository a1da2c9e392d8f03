#include "battle/BattleManager.h"

#include "battle/Missile.h"
#include "foundation/Util.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace vosk {

void BattleManager::PauseGame() {
    pausedTimeScale_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
}

void BattleManager::ResumeGame() {
    engine::Time::SetTimeScale(pausedTimeScale_);
}

FieldItem* BattleManager::GetItem(const std::string& path) {
    engine::Transform* parent = battleTransform ? &battleTransform->transform() : nullptr;
    FieldItem* item = itemPooler.Get(path, parent);
    if (!item) Util::Log("GetItem Exception " + path + "//e : no pickup template");
    return item;
}

// STAND-IN until flow lands.
Missile* BattleManager::GetMissile(const std::string& path) {
    engine::Transform* parent = battleTransform ? &battleTransform->transform() : nullptr;
    return missilePooler.Get(path, parent);
}
void BattleManager::PutMissile(Missile* missile) {
    if (!missile) return;
    missile->gameObject()->SetActive(false);
    missilePooler.Put(missile);
}
void BattleManager::ShakeCam(engine::Vector3, float) {}
void BattleManager::Skill(SkillType) {}
void BattleManager::HealCharacter(Character*) {}

ENGINE_COMPONENT(BattleManager, "BattleManager", ENGINE_FIELD(BattleManager, isStartGame),
                 ENGINE_FIELD(BattleManager, battleTransform),
                 ENGINE_FIELD(BattleManager, playerMovingBoundary),
                 ENGINE_FIELD(BattleManager, zombieManager));

}  // namespace vosk
