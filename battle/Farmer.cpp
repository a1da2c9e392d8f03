/*
 * Init resets the unit, places it and starts Work, which switches it between IDLE and ATTACK and
 * takes one pickup per product name from BattleManager. Alive is asked before each rest and again
 * before each spell of work, and the loop ends once the unit is dead, hidden or absent. After that
 * only another Init starts it again.
 */
#include "battle/Farmer.h"

#include "battle/BattleManager.h"
#include "battle/FieldItem.h"
#include "foundation/RandomPick.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "units/Character.h"

namespace vosk {

Character* Farmer::character() {
    if (!character_) character_ = GetComponent<Character>();
    return character_.get();
}

void Farmer::Init(const FarmManager::FarmerPosition& pos, const DeployData&) {
    Character* unit = character();
    if (unit) unit->Init();
    transform().SetPosition(pos.position);
    // Every direction but RIGHT, NONE included, gives the left side, (-1, 0, 0).
    engine::Vector3 side(pos.direction == FaceDirection::RIGHT ? 1.f : -1.f, 0, 0);
    if (unit) unit->SetState(Character::State::ATTACK, engine::Vector3::zero(), side);
    if (isActiveAndEnabled()) work_ = StartCoroutine(Work());
}

bool Farmer::Alive() {
    Character* unit = character();
    return unit && unit->gameObject()->activeInHierarchy() &&
           unit->state() != Character::State::DIE;
}

engine::Routine Farmer::Work() {
    // Only the first rest uses initWaitTime. With 5 here and a productTime of 3, the first
    // products drop after about 8 seconds.
    float rest = initWaitTime;
    while (Alive()) {
        character()->SetState(Character::State::IDLE);
        co_await engine::WaitForSeconds(rest);
        // The unit may have died during the rest, and setting ATTACK would overwrite its DIE
        // state.
        if (!Alive()) break;
        character()->SetState(Character::State::ATTACK);
        co_await engine::WaitForSeconds(productTime);
        if (BattleManager::HasInstance())
            for (const std::string& name : products)
                if (FieldItem* item = BattleManager::Instance()->GetItem(name))
                    item->Init(transform().position());
        rest = RandomPick::RandomRange(waitTimeMin, waitTimeMax);
    }
}

ENGINE_COMPONENT(Farmer, "Farmer", ENGINE_FIELD(Farmer, initWaitTime),
                 ENGINE_FIELD(Farmer, waitTimeMin), ENGINE_FIELD(Farmer, waitTimeMax),
                 ENGINE_FIELD(Farmer, productTime), ENGINE_FIELD(Farmer, products));

}  // namespace vosk
