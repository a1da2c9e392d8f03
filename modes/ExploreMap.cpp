/*
 * Takes one explore map from its rolled check points to the truck's exit. Init copies the run's
 * point, fills the anchors, starts the zombies and sets the camera rooms, then leaves the truck to
 * a delayed coroutine. InitTruck brings the truck in, and the end of its tween leads to
 * TruckInitComplete, which has the run place the crew. Once the crew has boarded,
 * GetInTruckComplete records the clear and starts the drive out. The truck references are filled
 * by InitTruck and stay empty on a map without a truck, so the later steps test each one before
 * use.
 */
#include "modes/ExploreMap.h"

#include "foundation/RandomPick.h"
#include "foundation/SoundManager.h"
#include "foundation/UI2DSpriteAnimation.h"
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
#include "units/KillCharacter.h"

namespace vosk {

using Type = ExploreCheckPoint::Type;

// Builds the list in anchor order, one entry for each anchor, without touching the scene. `random`
// feeds the picks and `shuffle` feeds only the order.
std::vector<ExploreCheckPoint::Data> ExploreMap::RollCheckPoints(
    const ExplorePointItem::ExplorePointData& point, int anchors, bool tutorial, bool threeStars,
    bool ownsSurvivor, const ExplorePointItem::ExplorePointData::RandomInt& random,
    const ShuffleBytes& shuffle) {
    std::vector<ExploreCheckPoint::Data> list;
    if (tutorial) {
        // These entries are not shuffled, so the first anchor holds "1_1" and the fourth the
        // character.
        for (const char* item : {"1_1", "2_1", "3_1"})
            list.push_back({0, Type::CHARACTER_ITEM, 0, item, 0, 0});
        list.push_back({0, Type::CHARACTER, 105, "", 0, 0});
    } else {
        // With 6 anchors and m = 4, entries 0 to 3 are weighted picks and entries 4 and 5 percent
        // picks. An m above the anchor count makes all of them weighted picks.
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
        // Runs after the shuffle, so the survivor stays on the last anchor. It overwrites what was
        // rolled there, even a weighted pick, and the list keeps its length. The empty test guards
        // `back()`, which is undefined on an empty list.
        if (point.characterId > 0 && !ownsSurvivor && !list.empty())
            list.back() = point.GetCharacterData();
    }
    // A tutorial map with more anchors than the four contents leaves the rest empty.
    list.resize(std::max(anchors, 0));
    // The size now equals the anchor count, which SetCheckPoints relies on when it indexes. The
    // resize also cuts: a tutorial map with three anchors loses the fourth entry, the character.
    return list;
}

void ExploreMap::Init(ExploreManager& run) {
    // Must come first: SetCheckPoints rolls from this copy, and GetInTruckComplete later reports
    // its id.
    exploreData = run.exploreData;
    SetCheckPoints(run);
    if (ExploreZombieManager* zombies = zombieManager.get()) zombies->Init();
    run.SetCamRect(camRect);
    if (isTwoRoom) run.SetAddCamRect(camRect2);
    StartCoroutine(InitTruckDelay(0.5f));
}

// Counts the direct children of the anchor parent, the same ones SetCheckPoints walks; 0 when no
// parent is set.
int ExploreMap::GetTotalCheckPoints() const {
    const engine::GameObject* anchors = checkPointsParent.get();
    return anchors ? static_cast<int>(anchors->transform().children().size()) : 0;
}

void ExploreMap::SetCheckPoints(ExploreManager& run) {
    engine::GameObject* anchors = checkPointsParent.get();
    if (!anchors) return;
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    const bool tutorial = TutorialManager::Instance()->isTutorial;
    // Without a game manager both flags are false, so the roll uses `firstMinDrop` and may place
    // the survivor.
    const bool threeStars = gm && gm->GetExploreStar(exploreData.exploreId) == 3;
    const bool owns = gm && gm->IsUnlockCharacter(exploreData.characterId);
    std::vector<ExploreCheckPoint::Data> contents =
        RollCheckPoints(exploreData, GetTotalCheckPoints(), tutorial, threeStars, owns);
    size_t i = 0;
    for (engine::Transform* anchor : anchors->transform().children()) {
        engine::GameObject* copy = run.GetCheckPointObj();
        ExploreCheckPoint* point = copy ? copy->GetComponent<ExploreCheckPoint>() : nullptr;
        // The template is the same for each anchor, so the first failure ends the loop instead of
        // logging once per anchor. Points already placed stay.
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
    // Comes before the truck test, so the HUD also starts on a map without a truck.
    if (GameUIManager* hud = gm ? gm->gameUIManager.get() : nullptr) hud->ExploreStart();
    engine::GameObject* truck = run ? run->GetTruckObj() : nullptr;
    if (!truck) {
        // A map without a truck still lets the crew out where it stands.
        TruckInitComplete();
        return;
    }
    truckTransform = truck;
    engine::Transform* stop = truckStop ? &truckStop->transform() : &transform();
    truck->transform().SetPosition(stop->position());
    truckTweener = truck->GetComponentInChildren<ObjectTweener>();
    truckAni = truck->GetComponentInChildren<UI2DSpriteAnimation>();
    KillCharacter* kill = truck->GetComponentInChildren<KillCharacter>(true);
    // The object is kept rather than the component, because the later steps switch it off while
    // the truck stands and on again for the drive out.
    truckKillobj = kill ? kill->gameObject() : nullptr;
    if (UI2DSpriteAnimation* ani = truckAni.get()) ani->Play();
    SoundManager::Instance()->PlayEffect(truck, "truck", 0.5f, true);
    if (run) run->SetCameraTarget(&truck->transform(), 0.5f);
    ObjectTweener* tweener = truckTweener.get();
    // With nothing to play, no complete event would arrive and the crew would never step out, so
    // the next step is called directly.
    if (!tweener || truckInitTweenData.type == ObjectTweener::Type::NONE) {
        TruckInitComplete();
        return;
    }
    // Drive offsets are from the stop, not from where the template put the truck.
    tweener->defaultPosition = truck->transform().localPosition();
    // The tween can outlive the map. The callback holds a Ref and tests it, where a plain `this`
    // could dangle.
    engine::Ref<ExploreMap> self(this);
    tweener->SetCompleteEvent([self] {
        if (self) self->TruckInitComplete();
    });
    tweener->Play(truckInitTweenData);
}

// Reached from the tween's end or straight from InitTruck, so it cannot assume that a truck
// exists.
void ExploreMap::TruckInitComplete() {
    ExploreManager* run = ExploreManager::HasInstance() ? ExploreManager::Instance() : nullptr;
    if (engine::GameObject* truck = truckTransform.get())
        SoundManager::Instance()->StopEffect(truck);
    if (UI2DSpriteAnimation* ani = truckAni.get()) ani->Pause();
    if (!run) return;
    engine::Transform* at = GetTruckTransform();
    // The start offsets are applied from the truck's position, or from the map's own when there is
    // no truck.
    run->ShowCharacter(at ? at->position() : transform().position());
    // Follows ShowCharacter so that the camera moves to the leader after the crew has been placed.
    if (run->leader) run->SetCameraTarget(&run->leader->transform(), 0);
    if (engine::GameObject* kill = truckKillobj.get()) kill->SetActive(false);
}

// The result screen, the clear and the quests do not wait for the drive out; the tween's end only
// stops the truck's sound.
void ExploreMap::GetInTruckComplete(ExploreManager& run) {
    engine::GameObject* truck = truckTransform.get();
    if (truck) run.SetCameraTarget(&truck->transform(), 0);
    if (ObjectTweener* tweener = truckTweener.get();
        tweener && truckFinishTweenData.type != ObjectTweener::Type::NONE) {
        engine::Ref<ExploreMap> self(this);
        // Replaces the drive-in callback on the same tweener; otherwise the end of this drive
        // would run TruckInitComplete and place the crew again.
        tweener->SetCompleteEvent([self] {
            if (self) self->TruckFinishComplete();
        });
        tweener->Play(truckFinishTweenData);
    }
    if (UI2DSpriteAnimation* ani = truckAni.get()) ani->Play();
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (GameUIManager* hud = gm ? gm->gameUIManager.get() : nullptr) hud->ShowExploreResult(true);
    if (gm) gm->ClearExplore(exploreData.exploreId, run.timer.flowTime);
    if (truck) SoundManager::Instance()->PlayEffect(truck, "truck", 0.5f, true);
    if (engine::GameObject* kill = truckKillobj.get()) kill->SetActive(true);
    QuestManager* quests = QuestManager::Instance();
    // One clear adds 1 to two counts: the quest for this point's id and the daily quest, which is
    // passed 0 instead of the id.
    quests->CheckQuest(Quest::Type::EXPLORE_UNLOCK, exploreData.exploreId, 1);
    quests->CheckDailyQuest(Quest::Type::EXPLORE_CLEAR, 0, 1);
}

void ExploreMap::TruckFinishComplete() {
    if (engine::GameObject* truck = truckTransform.get())
        SoundManager::Instance()->StopEffect(truck);
}

// nullptr until InitTruck has placed a truck, so callers need a fallback position.
engine::Transform* ExploreMap::GetTruckTransform() {
    return truckTransform ? &truckTransform->transform() : nullptr;
}

// Only the settings are registered as fields; the point's copy and the truck references are filled
// while the run goes on.
ENGINE_COMPONENT(ExploreMap, "ExploreMap", ENGINE_FIELD(ExploreMap, camRect),
                 ENGINE_FIELD(ExploreMap, camRect2), ENGINE_FIELD(ExploreMap, isTwoRoom),
                 ENGINE_FIELD(ExploreMap, checkPointsParent),
                 ENGINE_FIELD(ExploreMap, zombieManager), ENGINE_FIELD(ExploreMap, lastSpawnId),
                 ENGINE_FIELD(ExploreMap, truckStop), ENGINE_FIELD(ExploreMap, truckInitTweenData),
                 ENGINE_FIELD(ExploreMap, truckFinishTweenData));

}  // namespace vosk
