/*
 * Runs one explore from crew set-up to truck or defeat. Awake finds the point and crew and calls
 * SetUp, which builds the map and hidden units; ShowCharacter then places them and starts the
 * clocks. Taken check points are counted until the truck may be boarded, and GetInTruck grants the
 * collected loot, while GameOver ends the run without it. The leader is held apart from the
 * characters list, whose order matches the markers in followObjects, so a death means promoting or
 * closing up. The finished and startGame flags are shared by both endings and the clocks.
 */
#include "modes/ExploreManager.h"

#include <algorithm>
#include <cmath>

#include "battle/AirDrop.h"
#include "battle/FieldPools.h"
#include "battle/Joystick.h"
#include "battle/Missile.h"
#include "foundation/DevLog.h"
#include "game/CharacterManager.h"
#include "game/GameData.h"
#include "game/GameHud.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/QuestManager.h"
#include "game/RecordKeeper.h"
#include "game/TutorialManager.h"
#include "modes/ExploreMap.h"
#include "modes/ExploreUnits.h"
#include "modes/ExploreZombieManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/device/Prefs.h"
#include "platform/motion/CameraRooms.h"
#include "platform/motion/CameraShake.h"
#include "platform/motion/FollowCamera.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "services/FBANManager.h"
#include "ui/GameUIManager.h"
#include "ui/Indicator.h"
#include "units/CharacterItem.h"
#include "units/CharacterMove.h"
#include "units/HPObject.h"
#include "units/WayFollowObject.h"

namespace vosk {

namespace {

// Gives null when the template is missing, so callers test the result before using it.
engine::GameObject* Copy(const std::string& path, engine::Transform* parent = nullptr) {
    const engine::GameObject* original = engine::Resources::LoadTemplate(path);
    return original ? engine::Instantiate(original, parent) : nullptr;
}

engine::Transform* Under(const engine::Ref<engine::GameObject>& object) {
    return object ? &object->transform() : nullptr;
}

// The point chosen on the selection map, from the design rows.
const ExplorePointItem::ExplorePointData* CurrentPoint(GameManager& gm) {
    const GameData* design = gm.records().gameData().get();
    if (!design) return nullptr;
    const int id = gm.GetcurrentExplore();
    for (const auto& row : design->explorePointData)
        if (row.exploreId == id) return &row;
    return nullptr;
}

// The display's own stick first; a scene without the display may bring its own.
Joystick* StickOnDisplay() {
    // The scene search runs only when the display is absent or its stick object carries no
    // Joystick; the first one met is kept.
    if (GameUIManager* hud = Hud())
        if (engine::GameObject* stick = hud->town().joystick.get())
            if (Joystick* j = stick->GetComponent<Joystick>()) return j;
    Joystick* found = nullptr;
    engine::ForEachSceneObject(
        [&](engine::GameObject* go) {
            if (!found) found = go->GetComponent<Joystick>();
        },
        true);
    return found;
}

void ShowUnit(Character* unit, bool on) {
    if (unit) unit->gameObject()->SetActive(on);
}

}  // namespace

// --- Set-up and pools -------------------------------------------------------------------------

void ExploreManager::Awake() {
    Singleton<ExploreManager>::Awake();
    // Only the registered manager serves; a stray copy in the scene does not.
    if (!HasInstance() || Instance() != this) return;
    shadowColor = defaultShadowColor;
    units_ = std::make_unique<ExploreUnits>(*this);
    UnitScene::Install(SceneId::EXPLORE, units_.get());
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (!gm) return;
    // A scene opened without a chosen crew (a test, a stray load) has no run to build.
    const PlayerData* player = gm->GetPlayerData();
    std::vector<int> crew = player ? player->exploreCharacters : std::vector<int>{};
    // The point the game manager already holds is preferred; the design rows are searched by id
    // only when it has none.
    const auto* point = gm->GetCurrentExplorePointData();
    if (!point) point = CurrentPoint(*gm);
    if (crew.empty() || !point) {
        engine::Debug::LogWarning("Explore: no point or crew chosen; no run");
        return;
    }
    SetUp(*point, crew);
}

void ExploreManager::OnDestroy() {
    // A stray copy left Awake before making units_, so it has nothing to uninstall and leaves the
    // serving manager's entry alone.
    if (units_) UnitScene::Uninstall(SceneId::EXPLORE, units_.get());
    Singleton<ExploreManager>::OnDestroy();
}

// Builds the run in a fixed order: map first, because the units are parented to it, then the crew,
// then the map's Init, which receives this manager with its crew in place. Returns false without
// ids, without a usable map, or when no survivor could be given a unit.
bool ExploreManager::SetUp(const ExplorePointItem::ExplorePointData& point,
                           const std::vector<int>& ids) {
    exploreData = point;
    if (ids.empty()) {
        engine::Debug::LogError("Explore: no crew chosen for point " +
                                std::to_string(point.exploreId));
        return false;
    }
    // A map already present is kept, so a template is copied only for the first set-up or when
    // none was assigned.
    if (!map) {
        engine::GameObject* copy = Copy(explorepath + point.prefabPath);
        ExploreMap* m = copy ? copy->GetComponent<ExploreMap>() : nullptr;
        if (!m) {
            engine::Debug::LogError("Explore: no map template " + explorepath + point.prefabPath);
            // A copy without an ExploreMap on it is of no use as a map and is destroyed rather
            // than left in the scene.
            if (copy) engine::Destroy(copy);
            return false;
        }
        map = m;
    }
    battleTransform = map->gameObject();
    CharacterManager* roster = CharacterManager::Instance();
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    characters.clear();
    // Clearing the leader matters as much as clearing the list: the loop below gives the role to
    // the first unit it obtains while this reference is empty.
    leader = {};
    for (int id : ids) {
        Character::Data data = roster->GetCharacterData(id);
        Character* unit = characterPooler.Get(data.modelData.path, Under(battleTransform));
        if (!unit) {
            engine::Debug::LogError("Explore: no unit template for survivor " + std::to_string(id));
            continue;
        }
        unit->SetID(std::to_string(id));
        unit->SetCharacterData(data);
        unit->SetLayer(true);
        unit->SetNightMode(true, GetLightObj());
        BindCrewEvents(unit);
        // The first survivor that gets a unit leads, which need not be the first id. With ids 3,
        // 7, 9 and no template for 3, survivor 7 becomes leader and startLeader, and 9 goes into
        // characters.
        if (!leader) {
            SetLeader(unit);
            startLeader = id;
        } else {
            characters.push_back(unit);
        }
        // Units stay hidden until CharacterInitDelay shows them, after ShowCharacter has put them
        // in position.
        ShowUnit(unit, false);
        // Damage feeds the skill gauge only while the explore skill is enabled; otherwise no
        // listener is set here.
        if (gm && gm->EXPLORE_SKILL && unit->hpObject)
            unit->hpObject->SetUpdateEvent([this](float share) { CharacterDamaged(share); });
    }
    startCharacterCount = static_cast<int>(ids.size());
    deadCharacterCount = healCount = exploreTime = 0;
    map->Init(*this);
    currentCheckPoint = 0;
    if (GameUIManager* hud = Hud()) hud->SetExploreCheckPointState(totalCheckPoint, 0);
    if (TutorialManager* tutorial = TutorialManager::Instance(); tutorial->isTutorial)
        tutorial->Next();
    timer.Start(point.exploreTime, gm && gm->IsCheat(Cheat::Type::EXPLORE));
    if (GameUIManager* hud = Hud()) {
        hud->SetExploreRemainTime(timer.Remain(), timer.starCount);
        hud->UpdateExploreSkill(currentSkillPoint, totalSkillPoint);
    }
    return static_cast<bool>(leader);
}

void ExploreManager::BindCrewEvents(Character* unit) {
    unit->RemoveDeadEvents();  // a pooled unit keeps the listeners of its last use
    // The listener holds a checked reference instead of a bare pointer, so a death reported after
    // the manager is gone is ignored.
    engine::Ref<ExploreManager> self(this);
    unit->SetDeadEvent([self](Character* dead) {
        if (self) self->DeadCharacter(dead);
    });
}

FieldItem* ExploreManager::GetItem(const std::string& path) {
    return FieldPools::TakePickup(itemPooler, path, Under(battleTransform), currentFieldItems);
}

void ExploreManager::PutItem(FieldItem* item) {
    FieldPools::Return(itemPooler, item, currentFieldItems);
}

Missile* ExploreManager::GetMissile(const std::string& path) {
    return FieldPools::Take(missilePooler, path, Under(battleTransform), currentMissiles);
}

void ExploreManager::PutMissile(Missile* missile) {
    FieldPools::Return(missilePooler, missile, currentMissiles);
}

engine::GameObject* ExploreManager::GetCheckPointObj() {
    return checkPointObj.empty() ? nullptr : Copy(checkPointObj, Under(battleTransform));
}

engine::GameObject* ExploreManager::GetLightObj() {
    return lightObj.empty() ? nullptr : Copy(lightObj);
}

engine::GameObject* ExploreManager::GetTruckObj() {
    return truckObj.empty() ? nullptr : Copy(truckObj, Under(battleTransform));
}

engine::GameObject* ExploreManager::GetFieldItemObj(engine::Transform* parent) {
    return fieldItemObj.empty() ? nullptr : Copy(fieldItemObj, parent);
}

// --- Check points, loot and the end of the run ------------------------------------------------

void ExploreManager::AddCheckPoint() {
    // Raises the total that CheckPoint and ArrivalTruck compare against. A check point has to be
    // added before the others are all taken, or the truck opens without it.
    ++totalCheckPoint;
    if (GameUIManager* hud = Hud())
        hud->SetExploreCheckPointState(totalCheckPoint, currentCheckPoint);
}

// Counts a taken check point; the id passed in plays no part. With a total of 3, the first two
// calls only update the display, and the third triggers the map's last spawn and puts a marker on
// the truck.
void ExploreManager::CheckPoint(int) {
    ++currentCheckPoint;
    GameUIManager* hud = Hud();
    if (hud) hud->SetExploreCheckPointState(totalCheckPoint, currentCheckPoint);
    if (currentCheckPoint < totalCheckPoint || !map) return;
    map->LastTriggerSpawn();
    // One marker on the truck is enough, so a later call while it is held takes no second
    // indicator.
    if (truckIndicator) return;
    engine::Transform* truck = map->GetTruckTransform();
    if (Indicator* marker = hud && truck ? hud->GetIndicator("check_point") : nullptr) {
        marker->SetTarget(truck, engine::Camera::main());
        truckIndicator = marker;
    }
}

// Loot is only noted here. Nothing reaches the player's account until RewardItems runs after
// boarding, so a lost run grants none of these rows.
void ExploreManager::GetRewardItems(RewardItem::Type type, int id, int level, int amount) {
    RewardItem::Data row;
    row.type = type;
    row.id = id;
    row.level = level;
    row.amount = amount;
    rewardItems.push_back(row);
}

void ExploreManager::ArrivalTruck() {
    // Reaching the truck early does nothing: with 2 of 3 check points taken the call returns. A
    // run that is already over is ignored too, so boarding cannot start after a defeat.
    if (finished || currentCheckPoint < totalCheckPoint) return;
    if (Indicator* marker = truckIndicator.get()) marker->Close();
    truckIndicator = {};
    // The leader boards at once and is only hidden, not removed, so GetInTruck can still read its
    // position as the place to board.
    if (Character* l = leader.get()) ShowUnit(l, false);
    StartCoroutine(GetInTruck());
    if (map) map->AllTriggerSpawnZombie();
    UpdateCurrentCharacters();
}

engine::Routine ExploreManager::GetInTruck() {
    finished = true;  // the crew cannot die out of a boarded truck
    for (auto& member : characters)
        if (Character* c = member.get()) c->Invincible();
    engine::Vector3 boarding = leader ? leader->transform().position() : engine::Vector3{};
    // Crew members patrol towards their markers, so putting every marker where the leader stood
    // draws them to the truck. The markers are switched off because they have no leader left to
    // follow.
    for (auto& marker : followObjects)
        if (WayFollowObject* m = marker.get()) {
            m->gameObject()->SetActive(false);
            m->transform().SetPosition(boarding);
        }
    // The waits below span many frames, and characters can change meanwhile, so the loop walks a
    // copy. The rescued survivor is not in that list and is added at the end, if there is one.
    std::vector<engine::Ref<Character>> boarders = characters;
    if (rescueCharacter) boarders.push_back(rescueCharacter);
    for (auto& member : boarders) {
        // The time limit starts anew for each boarder, so one who is stuck cannot hold the truck
        // for ever. With a limit of 3 seconds, four boarders take about 12 seconds at worst. The
        // reference is tested again every frame because the unit may vanish during the wait.
        float waited = 0;
        while (member && member->move && member->move->IsMoving() && waited < getInTruckTimeLimit) {
            waited += engine::Time::deltaTime();
            co_await engine::WaitForEndOfFrame();
        }
        if (Character* c = member.get()) ShowUnit(c, false);
    }
    if (map) map->GetInTruckComplete(*this);
    // Loot is granted before the save below, so the saved game already contains it.
    RewardItems();
    startGame = false;
    if (FBANManager::HasInstance()) EndExplore(true);
    // The clear, its loot and the crew are kept at once: a run won is never lost to a crash.
    if (GameManager::HasInstance()) GameManager::Instance()->SaveGame();
}

// The loot rows and coins counted on the display during the run go with the report.
void ExploreManager::EndExplore(bool cleared) {
    GameUIManager* hud = Hud();
    FBANManager::Instance()->EndExplore(exploreData.exploreId, cleared, startLeader,
                                        startCharacterCount, deadCharacterCount, healCount,
                                        hud ? hud->GetBattleRewardItemCount() : 0,
                                        hud ? hud->GetBattleGetCoin() : 0, exploreTime);
}

// Turns the noted rows into grants. The meaning of a row's id depends on its type: a survivor for
// CHARACTER, an item type for CHARACTER_ITEM, a resource type for RESOURCE, and unused for COIN.
// Rows of other types are passed over.
void ExploreManager::RewardItems() {
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (!gm) return;
    const bool tutorial = TutorialManager::Instance()->isTutorial;
    for (const RewardItem::Data& row : rewardItems) {
        switch (row.type) {
            case RewardItem::Type::COIN:
                gm->ChargeCoin(row.amount);
                break;
            case RewardItem::Type::CHARACTER: {
                Character::Data survivor = CharacterManager::Instance()->GetCharacterData(row.id);
                // Comparing the ids makes sure the data belongs to the survivor asked for. On a
                // mismatch only this row is dropped; the loop goes on with the rest.
                if (survivor.modelData.id != row.id) {
                    engine::Debug::LogWarning("Explore: no survivor model " +
                                              std::to_string(row.id) + "; nothing granted");
                    break;
                }
                gm->GetCharacter(survivor.modelData, 0);
                // The preference holds one id, so when a run frees several survivors with a rescue
                // dialogue, the last one written stays. During the tutorial nothing is written.
                if (!tutorial && survivor.modelData.rescue_dialogue > 0)
                    engine::Prefs::SetInt("CHARACTER_RESCUE", survivor.modelData.id);
                break;
            }
            case RewardItem::Type::CHARACTER_ITEM:
                gm->ChargeCharacterItem(static_cast<Character::ItemType>(row.id), row.level,
                                        row.amount);
                break;
            case RewardItem::Type::RESOURCE:
                gm->ChargeResource(static_cast<Resource::Type>(row.id), row.amount);
                break;
            default:
                break;
        }
    }
}

void ExploreManager::GameOver() {
    // GetInTruck sets the same flag, so a defeat cannot follow a boarding, and a second call does
    // not show the result or send the report again.
    if (finished) return;
    finished = true;
    startGame = false;
    // The crew's state goes to the roster before the save at the end, so the save follows the
    // update.
    UpdateCurrentCharacters();
    if (GameUIManager* hud = Hud()) hud->ShowExploreResult(false);
    if (FBANManager::HasInstance()) EndExplore(false);
    if (GameManager::HasInstance()) GameManager::Instance()->SaveGame();
}

// Copies the data of the leader and the listed crew back to the roster. Units that died have left
// the list, so DeadCharacter writes theirs itself.
void ExploreManager::UpdateCurrentCharacters() {
    CharacterManager* roster = CharacterManager::Instance();
    if (Character* l = leader.get())
        if (const Character::Data* d = l->GetData()) roster->UpdateData(*d);
    for (auto& member : characters)
        if (Character* c = member.get())
            if (const Character::Data* d = c->GetData()) roster->UpdateData(*d);
}

// The rescued survivor is kept apart from characters, so it is never promoted to leader, healed by
// AutoHeal or returned by GetCharacters. There is one slot: another call replaces the survivor
// held before.
void ExploreManager::AddCrew(Character* character) {
    rescueCharacter = character;
}

void ExploreManager::TriggerSpawnZombie(int id) {
    if (map) map->TriggerSpawnZombie(id);
}

// --- Crew and leader --------------------------------------------------------------------------

void ExploreManager::SetLeader(Character* unit) {
    // Hands the role to a unit, both at the start and after a leader's death. The name given here
    // is how DeadCharacter recognises the leader, and leaderSpeed must be set before SetCrew is
    // called, since the crew is given that pace.
    if (!unit) return;
    unit->gameObject()->SetName(LEADER);
    leader = unit;
    leaderSpeed = unit->GetData() ? unit->GetData()->modelData.speed : 0;
    // A unit that has led before, or whose template brings the component, keeps the one it has
    // instead of gaining a second.
    if (!unit->GetComponent<CharacterItem>()) unit->gameObject()->AddComponent<CharacterItem>();
    unit->SetExploreLeader(leaderSpeed);
    SetCameraTarget(&unit->transform(), 0);
    if (Joystick* stick = StickOnDisplay()) {
        stick->gameObject()->SetActive(true);
        stick->SetEventListener(unit);
    }
    // Existing markers are turned to the new leader, so the file behind it goes on following after
    // a promotion.
    for (auto& marker : followObjects)
        if (WayFollowObject* m = marker.get()) m->SetTarget(unit, leaderSpeed);
}

void ExploreManager::SetCrew(Character* unit, WayFollowObject* marker) {
    // Ties a member to its marker: the unit patrols towards the marker's transform, while the
    // marker itself follows the leader.
    if (!unit || !marker) return;
    unit->SetPatrolTransform(&marker->transform());
    unit->SetExploreCrew(leaderSpeed);
}

bool ExploreManager::ShowCharacter(engine::Vector3 startPosition) {
    Character* l = leader.get();
    if (!l) return false;
    // Offset 0 is the leader's, 1 to n belong to the members, and n + 1 is for a spare marker at
    // the tail. A crew of three has n = 2 and needs four offsets. The check comes before anything
    // is moved, so a refusal leaves the scene as it was.
    const size_t n = characters.size();
    if (characterStartPosition.size() < n + 2) {
        engine::Debug::LogError("Explore: characterStartPosition holds " +
                                std::to_string(characterStartPosition.size()) +
                                " offsets; a crew of " + std::to_string(n + 1) + " needs " +
                                std::to_string(n + 2));
        return false;
    }
    l->transform().SetPosition(startPosition + characterStartPosition[0]);
    SetLeader(l);
    StartCoroutine(CharacterInitDelay(0, l));
    // Markers from an earlier call are destroyed first; otherwise the indices in followObjects
    // would no longer match those in characters.
    for (auto& marker : followObjects)
        if (WayFollowObject* m = marker.get()) engine::Destroy(m->gameObject());
    followObjects.clear();
    auto makeMarker = [&](size_t k) {
        auto* go = engine::GameObject::Create("tail_" + std::to_string(k), Under(battleTransform));
        go->transform().SetPosition(startPosition + characterStartPosition[k + 1]);
        auto* marker = go->AddComponent<WayFollowObject>();
        marker->SetTarget(l, 1);
        followObjects.push_back(marker);
        return marker;
    };
    for (size_t k = 0; k < n; ++k) {
        WayFollowObject* marker = makeMarker(k);
        Character* member = characters[k].get();
        // The marker is made before this test, so a vanished member still leaves its marker in the
        // list and later indices stay aligned.
        if (!member) continue;
        member->transform().SetPosition(marker->transform().position());
        SetCrew(member, marker);
        // Members appear half a second apart behind the leader, who comes without delay: the first
        // at 0.5 seconds, the second at 1.0.
        StartCoroutine(CharacterInitDelay((k + 1) * 0.5f, member));
    }
    // The spare marker sits behind the last member, and GetLastWayFollow hands it out.
    makeMarker(n);
    // Both clocks end themselves when they find this flag false, so it is raised before they
    // start. Earlier clocks are stopped first, or each second would be counted twice.
    startGame = true;
    StopCoroutine(remainTime_);
    StopCoroutine(exploreClock_);
    remainTime_ = StartCoroutine(CheckRemainTime());
    exploreClock_ = StartCoroutine(CheckExploreTime());
    return true;
}

engine::Routine ExploreManager::CharacterInitDelay(float delay, engine::Ref<Character> unit) {
    // The unit is held by a checked reference because it may be gone by the time the delay has
    // passed.
    co_await engine::WaitForSeconds(delay);
    Character* u = unit.get();
    if (!u) co_return;
    ShowUnit(u, true);
    u->LightInit();
    u->Init();
}

void ExploreManager::DeadCharacter(Character* unit) {
    if (!unit) return;
    // The dead unit is about to leave characters, and UpdateCurrentCharacters would then miss it,
    // so its final state is written now.
    if (const Character::Data* d = unit->GetData()) CharacterManager::Instance()->UpdateData(*d);
    ++deadCharacterCount;
    // Clearing out dead references first means an empty list really is an empty crew, and front()
    // below gives a live unit.
    std::erase_if(characters, [](const engine::Ref<Character>& c) { return !c; });
    if (unit->gameObject()->name() == LEADER) {
        if (characters.empty()) {
            GameOver();
            return;
        }
        // The first in the file takes over. If the leader dies with B and C behind it, B leads, C
        // becomes index 0 and the loop at the end moves C up to the first marker. With nobody
        // behind, the run is over.
        Character* next = characters.front().get();
        characters.erase(characters.begin());
        SetLeader(next);
    } else {
        std::erase_if(characters,
                      [unit](const engine::Ref<Character>& c) { return c.get() == unit; });
    }
    // The file closes up behind the leader; a rescued survivor keeps its marker.
    for (size_t i = 0; i < characters.size() && i < followObjects.size(); ++i)
        SetCrew(characters[i].get(), followObjects[i].get());
}

std::vector<Character*> ExploreManager::GetCharacters() {
    std::vector<Character*> list;
    for (auto& member : characters)
        if (Character* c = member.get()) list.push_back(c);
    if (Character* l = leader.get()) list.push_back(l);
    return list;
}

engine::Transform* ExploreManager::GetLastWayFollow() {
    // Markers 0 to size - 1 belong to the crew, so the index equal to the crew's size is the first
    // one free. With two members that is marker 2, the spare; after one dies it is marker 1. Null
    // when no such marker exists.
    size_t i = characters.size();
    if (i >= followObjects.size() || !followObjects[i]) return nullptr;
    return &followObjects[i]->transform();
}

// Fully heals the one unit with the lowest health share. The search starts at 1 and needs a
// strictly lower value, so a crew at full health gives false. On a tie the earlier unit wins, and
// the leader is listed first: shares of 0.6, 0.4 and 0.4 pick the first member.
bool ExploreManager::AutoHeal() {
    std::vector<Character*> list;
    if (Character* l = leader.get()) list.push_back(l);
    for (auto& member : characters)
        if (Character* c = member.get()) list.push_back(c);
    Character* pick = nullptr;
    float lowest = 1;
    for (Character* c : list) {
        HPObject* hp = c->hpObject.get();
        if (hp && hp->GetHP() < lowest) {
            lowest = hp->GetHP();
            pick = c;
        }
    }
    if (!pick) return false;
    pick->hpObject->ChargeFull();
    return true;
}

// Reports and counts a heal; it restores no health itself. The count goes into the report at the
// end of the run, and is kept even without the reporting service.
void ExploreManager::HealCharacter(Character* character) {
    if (!character) return;
    if (FBANManager::HasInstance()) {
        const Character::Data* d = character->GetData();
        float hp = character->hpObject ? character->hpObject->GetHP() : 0;
        FBANManager::Instance()->ExploreHealCharacter(exploreData.exploreId, d ? d->id : 0, hp,
                                                      exploreTime);
    }
    ++healCount;
}

// --- Camera and status effects ----------------------------------------------------------------

void ExploreManager::SetCameraTarget(engine::Transform* target, float duration) {
    engine::FollowCamera* camera = cam.get();
    if (!camera || !target) return;
    // Old targets are removed first, so the camera follows a single one and not a point between
    // the old leader and the new.
    camera->RemoveAllCameraTargets();
    camera->AddCameraTarget(*target, 1, 1, duration);
}

namespace {

engine::CameraRooms* RoomsOf(engine::FollowCamera* camera) {
    if (!camera) return nullptr;
    auto* rooms = camera->GetComponent<engine::CameraRooms>();
    // The rooms component is added on first use, so a camera without one still works.
    return rooms ? rooms : camera->gameObject()->AddComponent<engine::CameraRooms>();
}

}  // namespace

void ExploreManager::SetCamRect(engine::Rect rect) {
    engine::CameraRooms* rooms = RoomsOf(cam.get());
    if (!rooms) return;
    // Only the first room's rectangle is replaced; an empty room is made when the list has none,
    // since front() needs one.
    if (rooms->rooms.empty()) rooms->AddRoom({});
    rooms->rooms.front().rect = rect;
}

void ExploreManager::SetAddCamRect(engine::Rect rect) {
    engine::CameraRooms* rooms = RoomsOf(cam.get());
    if (!rooms) return;
    // A first room is ensured before the new one is appended, so the indices 0 and 1 used below
    // both exist.
    if (rooms->rooms.empty()) rooms->AddRoom({});
    engine::CameraRooms::Room room;
    room.rect = rect;
    room.transitionDuration = 1;
    room.ease = engine::Ease::InOutQuad;
    room.zoomScale = 1.5f;
    rooms->AddRoom(room);
    // The camera passes from one room to the other without animation.
    rooms->rooms[0].transitionDuration = 0;
    rooms->rooms[1].transitionDuration = 0;
}

engine::SpriteRenderer* ExploreManager::GetTargetSpriteRenderer() {
    engine::FollowCamera* camera = cam.get();
    engine::Transform* first = camera ? camera->firstTarget() : nullptr;
    if (!first) return nullptr;
    // The renderer is looked up only when the camera's first target changes. The target's own
    // renderer is preferred, then that of its first child; a failed lookup is remembered too and
    // gives null until the target changes.
    if (first->gameObject() != targetObject_.get()) {
        targetObject_ = first->gameObject();
        engine::SpriteRenderer* r = first->gameObject()->GetComponent<engine::SpriteRenderer>();
        if (!r && !first->children().empty())
            r = first->children().front()->gameObject()->GetComponent<engine::SpriteRenderer>();
        targetSpriteRenderer_ = r;
    }
    return targetSpriteRenderer_.get();
}

void ExploreManager::ShakeCam(engine::Vector3 position, float strength) {
    FieldPools::ShakeAt(shake.get(), shakeDuration, position, strength);
}

// The amount is the shadow value to fade to, and the duration is how long the dark lasts; the fade
// itself takes lightInitDuration.
void ExploreManager::SetShadowColor(float amount, float duration) {
    engine::Tweens::To([this] { return shadowColor; }, [this](float v) { shadowColor = v; }, amount,
                       lightInitDuration)
        .SetTarget(this);
    // Without this stop, an earlier wait would bring the light back too soon. A 5 second effect
    // renewed after 3 seconds ends at 8 seconds, not at 5.
    StopCoroutine(darknessWait_);
    darknessWait_ = StartCoroutine(DarknessWait(duration));
}

engine::Routine ExploreManager::DarknessWait(float time) {
    CharacterDarkness(true);
    float waited = 0;
    // Time is added after each frame, so the dark can outlast the asked time by part of a frame,
    // and a time of zero ends without waiting.
    while (waited < time) {
        co_await engine::WaitForEndOfFrame();
        waited += engine::Time::deltaTime();
    }
    darknessWait_ = {};
    engine::Tweens::To([this] { return shadowColor; }, [this](float v) { shadowColor = v; },
                       defaultShadowColor, lightInitDuration)
        .SetTarget(this);
    CharacterDarkness(false);
}

void ExploreManager::CharacterDarkness(bool dark) {
    if (Character* l = leader.get()) l->LightDarkness(dark);
    for (auto& member : characters)
        if (Character* c = member.get()) c->LightDarkness(dark);
}

void ExploreManager::SetConfusion(float duration) {
    if (Character* l = leader.get())
        if (CharacterMove* m = l->move.get()) m->SetConfusion(true);
    // A new confusion restarts the wait, so the earlier one cannot end it ahead of time.
    StopCoroutine(confusionWait_);
    confusionWait_ = StartCoroutine(ConfusionWait(duration));
}

engine::Routine ExploreManager::ConfusionWait(float time) {
    float waited = 0;
    while (waited < time) {
        co_await engine::WaitForEndOfFrame();
        waited += engine::Time::deltaTime();
    }
    if (Character* l = leader.get())
        if (CharacterMove* m = l->move.get()) m->SetConfusion(false);
    confusionWait_ = {};
}

// --- Star timer and skill gauge ---------------------------------------------------------------

engine::Routine ExploreManager::CheckRemainTime() {
    for (;;) {
        co_await engine::WaitForSeconds(1);
        // Tested after the wait, so a run that ended during that second is not ticked once more.
        if (!startGame) co_return;
        ExploreStarTimer::Step step = timer.Tick();
        GameUIManager* hud = Hud();
        if (hud) hud->SetExploreRemainTime(step.remain, step.star);
        // The display hears of every warning change, with true for its start and false otherwise,
        // while the extra zombies below are called only at the start.
        if (hud && step.warning != ExploreStarTimer::Warning::NONE)
            hud->ShowWarning(step.warning == ExploreStarTimer::Warning::START);
        if (step.warning == ExploreStarTimer::Warning::START &&
            ExploreZombieManager::HasInstance()) {
            GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
            int level = gm ? gm->GetcurrentExplore() : 1;
            ExploreZombieManager::Instance()->StartWarningZombie(level, warningZombieMin,
                                                                 warningZombieMax);
        }
    }
}

engine::Routine ExploreManager::CheckExploreTime() {
    for (;;) {
        co_await engine::WaitForSeconds(1);
        if (!startGame) co_return;
        // Whole seconds of play, used in the heal reports and in the one at the end of the run.
        ++exploreTime;
    }
}

void ExploreManager::AddSkillPoint(int point) {
    // The sum is not capped at the total; Skill sets it back to 0, so points beyond the total are
    // not carried over.
    currentSkillPoint += point;
    if (GameUIManager* hud = Hud()) hud->UpdateExploreSkill(currentSkillPoint, totalSkillPoint);
}

void ExploreManager::CharacterDamaged(float hp) {
    // Fractions are dropped on each hit and not saved up: with a damagePoint of 10, a value of
    // 0.25 gives 2.5 and adds 2 points, and 0.05 adds none.
    AddSkillPoint(static_cast<int>(std::floor(hp * damagePoint)));
}

// Needs a full gauge and spends all of it. The air drop is aimed at the leader's position at this
// moment and uses a damage of 0 when there is no game manager.
void ExploreManager::Skill() {
    if (currentSkillPoint < totalSkillPoint) return;
    currentSkillPoint = 0;
    if (GameUIManager* hud = Hud()) hud->UpdateExploreSkill(currentSkillPoint, totalSkillPoint);
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (AirDrop* drop = airDrop.get(); drop && leader)
        drop->StartFly(gm ? gm->GetAirDropDamage() : 0, leader->transform().position(),
                       airDropDistance);
}

// Registers the settings by field name. State of the run, such as characters, rewardItems and the
// timer, is not among them.
ENGINE_COMPONENT(
    ExploreManager, "ExploreManager", ENGINE_FIELD(ExploreManager, explorepath),
    ENGINE_FIELD(ExploreManager, battleTransform), ENGINE_FIELD(ExploreManager, checkPointObj),
    ENGINE_FIELD(ExploreManager, fieldItemObj), ENGINE_FIELD(ExploreManager, lightObj),
    ENGINE_FIELD(ExploreManager, truckObj), ENGINE_FIELD(ExploreManager, coinSprite),
    ENGINE_FIELD(ExploreManager, emptySprite), ENGINE_FIELD(ExploreManager, getInTruckTimeLimit),
    ENGINE_FIELD(ExploreManager, showDistance), ENGINE_FIELD(ExploreManager, dropRateDarkness),
    ENGINE_FIELD(ExploreManager, dropRateConfuse),
    ENGINE_FIELD(ExploreManager, characterStartPosition), ENGINE_FIELD(ExploreManager, cam),
    ENGINE_FIELD(ExploreManager, shake), ENGINE_FIELD(ExploreManager, shakeDuration),
    ENGINE_FIELD(ExploreManager, defaultShadowColor),
    ENGINE_FIELD(ExploreManager, warningZombieMin), ENGINE_FIELD(ExploreManager, warningZombieMax),
    ENGINE_FIELD(ExploreManager, killPoint), ENGINE_FIELD(ExploreManager, damagePoint),
    ENGINE_FIELD(ExploreManager, airDrop), ENGINE_FIELD(ExploreManager, airDropDistance));

}  // namespace vosk
