#include "modes/ExploreMap.h"

#include "foundation/RandomPick.h"
#include "game/GameManager.h"
#include "game/QuestManager.h"
#include "game/TutorialManager.h"
#include "modes/ExploreManager.h"
#include "modes/ExploreZombieManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "ui/GameUIManager.h"

namespace vosk {

using Type = ExploreCheckPoint::Type;

std::vector<ExploreCheckPoint::Data> ExploreMap::RollCheckPoints(
    const ExplorePointItem::ExplorePointData& point, int anchors, bool tutorial, bool threeStars,
    bool ownsSurvivor, const ExplorePointItem::ExplorePointData::RandomInt& random,
    const ShuffleBytes& shuffle) {
    std::vector<ExploreCheckPoint::Data> list;
    if (tutorial) {
        for (const char* item : {"1_1", "2_1", "3_1"})
            list.push_back({0, Type::CHARACTER_ITEM, 0, item, 0, 0});
        list.push_back({0, Type::CHARACTER, 105, "", 0, 0});
    } else {
        const int m = threeStars ? point.minDrop : point.firstMinDrop;
        for (int i = 0; i < anchors; ++i)
            list.push_back(i < m ? point.GetDropItemData(random)
                                 : point.GetDropItemRandomData(random));
        if (shuffle) {
            ShuffleBytes bytes = shuffle;
            RandomPick::Shuffle(list, bytes);
        } else {
            RandomPick::Shuffle(list);
        }
        if (point.characterId > 0 && !ownsSurvivor && !list.empty())
            list.back() = point.GetCharacterData();
    }
    // A tutorial map with more anchors than the four contents leaves the rest empty.
    list.resize(std::max(anchors, 0));
    return list;
}

void ExploreMap::Init(ExploreManager& run) {
    exploreData = run.exploreData;
    SetCheckPoints(run);
    if (ExploreZombieManager* zombies = zombieManager.get()) zombies->Init();
    StartCoroutine(InitTruckDelay(0.5f));
}

int ExploreMap::GetTotalCheckPoints() const {
    const engine::GameObject* anchors = checkPointsParent.get();
    return anchors ? static_cast<int>(anchors->transform().children().size()) : 0;
}

void ExploreMap::SetCheckPoints(ExploreManager& run) {
    engine::GameObject* anchors = checkPointsParent.get();
    if (!anchors) return;
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    const bool tutorial = TutorialManager::Instance()->isTutorial;
    const bool threeStars = gm && gm->GetExploreStar(exploreData.exploreId) == 3;
    const bool owns = gm && gm->IsUnlockCharacter(exploreData.characterId);
    std::vector<ExploreCheckPoint::Data> contents =
        RollCheckPoints(exploreData, GetTotalCheckPoints(), tutorial, threeStars, owns);
    size_t i = 0;
    for (engine::Transform* anchor : anchors->transform().children()) {
        engine::GameObject* copy = run.GetCheckPointObj();
        ExploreCheckPoint* point = copy ? copy->GetComponent<ExploreCheckPoint>() : nullptr;
        if (!point) {
            engine::Debug::LogError("Explore: no check-point template '" + run.checkPointObj + "'");
            if (copy) engine::Destroy(copy);
            return;
        }
        copy->transform().SetPosition(anchor->position());
        point->SetData(contents[i++]);
    }
}

void ExploreMap::LastTriggerSpawn() {
    TriggerSpawnZombie(lastSpawnId);
}

void ExploreMap::TriggerSpawnZombie(int id) {
    if (ExploreZombieManager* zombies = zombieManager.get()) zombies->TriggerSpawnZombie(id);
}

void ExploreMap::AllTriggerSpawnZombie() {
    if (ExploreZombieManager* zombies = zombieManager.get()) zombies->AllTriggerSpawn();
}

engine::Routine ExploreMap::InitTruckDelay(float delay) {
    co_await engine::WaitForSeconds(delay);
    InitTruck();
}

void ExploreMap::InitTruck() {
    ExploreManager* run = ExploreManager::HasInstance() ? ExploreManager::Instance() : nullptr;
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (GameUIManager* hud = gm ? gm->gameUIManager.get() : nullptr) hud->ExploreStart();
    if (run && !run->truckObj.empty())
        if (const engine::GameObject* t = engine::Resources::LoadTemplate(run->truckObj))
            truckTransform = engine::Instantiate(t, &transform());
    if (truckTransform) {
        engine::Transform* stop = truckStop ? &truckStop->transform() : &transform();
        truckTransform->transform().SetPosition(stop->position());
        if (run) run->SetCameraTarget(&truckTransform->transform(), 0.5f);
    }
    TruckInitComplete();
}

void ExploreMap::TruckInitComplete() {
    ExploreManager* run = ExploreManager::HasInstance() ? ExploreManager::Instance() : nullptr;
    if (!run) return;
    engine::Transform* at = GetTruckTransform();
    run->ShowCharacter(at ? at->position() : transform().position());
    if (run->leader) run->SetCameraTarget(&run->leader->transform(), 0);
}

void ExploreMap::GetInTruckComplete(ExploreManager& run) {
    if (engine::Transform* truck = GetTruckTransform()) run.SetCameraTarget(truck, 0);
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (GameUIManager* hud = gm ? gm->gameUIManager.get() : nullptr) hud->ShowExploreResult(true);
    if (gm) gm->ClearExplore(exploreData.exploreId, run.timer.flowTime);
    QuestManager* quests = QuestManager::Instance();
    quests->CheckQuest(Quest::Type::EXPLORE_UNLOCK, exploreData.exploreId, 1);
    quests->CheckDailyQuest(Quest::Type::EXPLORE_CLEAR, 0, 1);
}

engine::Transform* ExploreMap::GetTruckTransform() {
    return truckTransform ? &truckTransform->transform() : nullptr;
}

ENGINE_COMPONENT(ExploreMap, "ExploreMap", ENGINE_FIELD(ExploreMap, camRect),
                 ENGINE_FIELD(ExploreMap, camRect2), ENGINE_FIELD(ExploreMap, isTwoRoom),
                 ENGINE_FIELD(ExploreMap, checkPointsParent),
                 ENGINE_FIELD(ExploreMap, zombieManager), ENGINE_FIELD(ExploreMap, lastSpawnId),
                 ENGINE_FIELD(ExploreMap, truckStop));

}  // namespace vosk
