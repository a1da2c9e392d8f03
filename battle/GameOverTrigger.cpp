#include "battle/GameOverTrigger.h"

#include "battle/BattleManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/Collider2D.h"
#include "units/Character.h"

namespace vosk {

void GameOverTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject* obj = other->gameObject();
    static const int zombieLayer = engine::LayerMask::NameToLayer("zombie");
    // A wave zombie's body is on "EnemyBody" (where units put their zombie bodies); the line
    // must take it, or no zombie ever loses the battle.
    static const int enemyBodyLayer = engine::LayerMask::NameToLayer("EnemyBody");
    const int layer = obj->layer();
    if ((layer != zombieLayer && layer != enemyBodyLayer) || !obj->GetComponent<Character>())
        return;
    // FailWave itself ignores a battle that is not running.
    if (BattleManager::HasInstance()) BattleManager::Instance()->FailWave(true);
}

ENGINE_COMPONENT(GameOverTrigger, "GameOverTrigger");

}  // namespace vosk
