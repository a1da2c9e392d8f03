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
    if (obj->layer() != zombieLayer || !obj->GetComponent<Character>()) return;
    // FailWave itself ignores a battle that is not running.
    if (BattleManager::HasInstance()) BattleManager::Instance()->FailWave(true);
}

ENGINE_COMPONENT(GameOverTrigger, "GameOverTrigger");

}  // namespace vosk
