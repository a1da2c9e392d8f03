/*
 * Releases pigs over time from one shared record: GoPigs builds the record and starts Spawn, which
 * places, numbers and lists the pigs one by one. The list and the id counter grow across uses, and
 * Init resets both.
 */
#include "battle/DecoyPigs.h"

#include <string>

#include "battle/SpawnId.h"
#include "foundation/DevLog.h"
#include "foundation/RandomPick.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

void DecoyPigs::GoPigs() {
    GameManager* gm = GameManager::Instance();
    Character::ModelData model;
    model.hp = gm->GetPigHP();
    model.damage = gm->GetPigDamage();
    model.speed = 1.0f;
    const PlayerData* p = gm->GetPlayerData();
    // The current wave goes into the record, or 1 while there is no player data.
    pigData = Character::Data(model, p ? p->currentWaves : 1);
    DevLog::Log(std::to_string(pigData->statData.atk) + "//" +
                std::to_string(pigData->statData.hp));
    // Must come after `pigData` is filled, since Spawn dereferences it.
    StartCoroutine(Spawn());
}

engine::Routine DecoyPigs::Spawn() {
    // A copy, because another use during the waits below replaces `pigData`; the pigs of this use
    // keep one record.
    const Character::Data record = *pigData;
    for (int i = 0; i < num; ++i) {
        if (Character* pig = pigPooler.Get("pig", &transform())) {
            engine::Vector2 at = RandomPick::GetRandomPosition(spawnArea);
            pig->transform().SetPosition({at.x, at.y, 0});
            pig->SetCharacterData(record);
            // Counted over the battle: the pigs of two uses never share an id.
            pig->SetID(SpawnId::Make(SpawnId::kPig, nextId_++));
            pig->gameObject()->SetActive(true);
            pig->Init();
            pig->SetPatrolArea(patrolArea);
            pigs.emplace_back(pig);
        }
        // Waits even when the pool gave no pig, so the rhythm holds: with a delay of 0.3 the third
        // comes after about 0.6 s.
        co_await engine::WaitForSeconds(delay);
    }
}

void DecoyPigs::Init() {
    for (auto& ref : pigs) {
        Character* pig = ref.get();
        // Pigs that are dead or switched off are not pooled here; they merely leave the list.
        if (!pig || !pig->alive || !pig->gameObject()->activeInHierarchy()) continue;
        pig->DeActive();
        pig->gameObject()->SetActive(false);
        pigPooler.Put(pig);
    }
    pigs.clear();
    nextId_ = 0;
}

ENGINE_COMPONENT(DecoyPigs, "DecoyPigs", ENGINE_FIELD(DecoyPigs, num),
                 ENGINE_FIELD(DecoyPigs, delay), ENGINE_FIELD(DecoyPigs, spawnArea),
                 ENGINE_FIELD(DecoyPigs, patrolArea));

}  // namespace vosk
