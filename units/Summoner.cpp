/*
 * Turns an attack into calls to the running scene's SummonZombie. Attack waits out the delay,
 * checks its target again or takes the closest one, places the zombies one by one, then spends the
 * charge and starts the cool-down.
 */
#include "units/Summoner.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "units/Character.h"
#include "units/HPObject.h"
#include "units/UnitScene.h"

namespace vosk {

engine::Routine Summoner::Attack() {
    engine::Ref<HPObject> target(OpenAttack());
    if (!target) co_return;
    PlayAttackAnimation(target.get());
    isAttacking = true;
    co_await engine::WaitForSeconds(std::max(0.f, attackData.attackDelay - kTimeSlack));
    if (!Usable(target.get())) {
        CheckDeadTarget();
        if (!CanAttacking()) co_return;
        target = ClosestTarget();
        // With no target left the attack is dropped before any zombie, charge or cool-down, and
        // its flag and coroutine handle are cleared.
        if (!target) {
            isAttacking = false;
            attackCoroutine = {};
            co_return;
        }
    }
    Character* unit = Unit();
    const int level = unit && unit->GetData() ? unit->GetData()->level : 0;
    engine::Ref<Summoner> self(this);
    for (int i = 0; i < summonNum; ++i) {
        // Read again for each zombie: the summoner or its target may have moved.
        const engine::Vector3 at = targetSpawn && target ? target->transform().position()
                                   : unit                ? unit->transform().position()
                                                         : transform().position();
        if (UnitScene* scene = UnitScene::Serving())
            scene->SummonZombie(summonId, level, at, range);
        // SummonZombie may run code that destroys the summoner, and the rest of the loop and the
        // charge use its members.
        if (!self) co_return;
    }
    SpendCharge();
    StartCool();
}

ENGINE_COMPONENT_BASE(Summoner, "Summoner", "Weapon", ENGINE_FIELD(Summoner, summonId),
                      ENGINE_FIELD(Summoner, range), ENGINE_FIELD(Summoner, summonNum),
                      ENGINE_FIELD(Summoner, targetSpawn));

}  // namespace vosk
