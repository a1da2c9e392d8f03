// Sections: lifecycle / camera modes / room transitions / camera trips and pan / town figures /
// worker queue / lookups / registration.
#include "town/TownManager.h"

#include <algorithm>

#include "battle/BattleManager.h"
#include "battle/DeployManager.h"
#include "foundation/SoundManager.h"
#include "game/CharacterManager.h"
#include "game/GameData.h"
#include "game/GameHud.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "game/TutorialManager.h"
#include "modes/ArenaDeployManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Prefs.h"
#include "platform/motion/CameraPanZoom.h"
#include "platform/motion/CameraRooms.h"
#include "platform/motion/FollowCamera.h"
#include "town/BuildingManager.h"
#include "town/BuildingObject.h"
#include "town/TownRandom.h"
#include "town/TownZombieManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "units/CharacterPatrol.h"
#include "units/CharacterWorker.h"

namespace vosk {
namespace {

// True when some bed's record carries the survivor's id; UpdateCharacters hides such a survivor.
bool InBed(const PlayerData& p, int id) {
    return std::any_of(p.bedDatas.begin(), p.bedDatas.end(),
                       [id](const BedData& b) { return b.characterId == id; });
}

/// The survivor's place in the hospital's queue; -1 when it does not wait.
int QueuePlace(const PlayerData& p, int id) {
    const auto& queue = p.healWaitCharacters;
    auto at = std::find(queue.begin(), queue.end(), id);
    // Counted from 0, so it can serve directly as an index: in a queue of 7, 4, 9 the survivor 9
    // has place 2.
    return at == queue.end() ? -1 : static_cast<int>(at - queue.begin());
}

// The result points into the game data's own list, so it must not be kept past a change of that
// list. Null when no model has the id.
const Character::ModelData* RescuedModel(const GameData& d, int id) {
    for (const auto& m : d.characterDatas)
        if (m.id == id) return &m;
    return nullptr;
}

}  // namespace

// --- Lifecycle ---------------------------------------------------------------------------------

void TownManager::Start() {
    for (const auto& placed : characters)
        if (Character* unit = placed.get()) unit->Init();
    if (engine::FollowCamera* cam = fieldCamera.get()) {
        // Camera parts assigned in the settings are kept; only empty ones are looked up on the
        // field camera's object.
        if (!panZoom) panZoom = cam->GetComponent<engine::CameraPanZoom>();
        if (!cameraRooms) cameraRooms = cam->GetComponent<engine::CameraRooms>();
    }
    if (engine::CameraRooms* rooms = cameraRooms.get()) {
        // The listeners hold a Ref and test it, so a transition announced after this manager is
        // gone does nothing.
        engine::Ref<TownManager> self(this);
        startedListener_ =
            rooms->onStartedTransition.AddListener([self](int current, int previous) {
                if (self) self->StartedRoomTransition(current, previous);
            });
        finishedListener_ =
            rooms->onFinishedTransition.AddListener([self](int current, int previous) {
                if (self) self->FinishedRoomTransition(current, previous);
            });
    }
    if (!(TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial))
        SetTownCamera();
    else if (GameUIManager* hud = Hud())
        // The tutorial keeps the camera, but a town reached back from an explore run still needs
        // its buttons and resource bar, which the run hid.
        hud->ShowTownUI(Camera::TOWN);
}

// --- Camera modes ------------------------------------------------------------------------------

void TownManager::FollowAtOnce(engine::GameObject* target) {
    engine::FollowCamera* cam = fieldCamera.get();
    // This adds to the camera's targets and does not replace them, which is why SetTownCamera,
    // SetTargetCamera and ZoomOutAndFocus clear the list first.
    if (cam && target) cam->AddCameraTarget(target->transform(), 1, 1, 0);
}

void TownManager::EnterRoom(int room) {
    if (engine::CameraRooms* rooms = cameraRooms.get()) rooms->EnterRoom(room);
}

void TownManager::SetTownCamera() {
    // UpdateCharacters reads this flag: once it is cleared, the next call places the survivors
    // about the town again.
    isBattle = false;
    SoundManager::Instance()->PlayCurrentSceneBGM();
    // A battle view still running (the decoy's, when the wave ends under it) would pull the
    // camera toward the battlefield or let it go halfway back.
    StopCoroutine(zoomRoutine_);
    if (engine::FollowCamera* cam = fieldCamera.get()) cam->RemoveAllCameraTargets();
    FollowAtOnce(hqTransform.get());
    // Room 0 is the town. The buttons are not switched here: FinishedRoomTransition does that when
    // the transition ends, and it also lets go of the headquarters target added above.
    EnterRoom(0);
}

// Moves to room 1, which the deploy and battle views share; FinishedRoomTransition picks the
// buttons by whether a battle has started.
void TownManager::SetDeployCamera() {
    isBattle = true;
    FollowAtOnce(deployTransform.get());
    EnterRoom(1);
}

void TownManager::SetBattleCamera() {
    isBattle = true;
    // With no battle clip set, the music that is playing goes on.
    if (!battleClip.empty()) SoundManager::Instance()->PlayBGM(battleClip);
    // Only one camera trip may run at a time: an older one would wake from its waits and clear or
    // add targets in the middle of this one.
    StopCoroutine(zoomRoutine_);
    zoomRoutine_ =
        StartCoroutine(ZoomOutAndFocus(battleZoomScale, zoomOutDuration, deployTransform, [] {
            if (GameUIManager* hud = Hud()) hud->ShowTownUI(Camera::BATTLE);
        }));
}

// The same trip as SetBattleCamera, but the music stays as it is and the deploy buttons appear at
// the end.
void TownManager::SetRepairCamera() {
    isBattle = true;
    StopCoroutine(zoomRoutine_);
    zoomRoutine_ =
        StartCoroutine(ZoomOutAndFocus(battleZoomScale, zoomOutDuration, deployTransform, [] {
            if (GameUIManager* hud = Hud()) hud->ShowTownUI(Camera::DEPLOY);
        }));
}

// Looks at the battlefield instead of the deploy spot. It leaves isBattle alone and passes an
// empty action, so this trip asks for no particular set of buttons when it ends.
void TownManager::SetPigCamera() {
    StopCoroutine(zoomRoutine_);
    zoomRoutine_ =
        StartCoroutine(ZoomOutAndFocus(battleZoomScale, zoomOutDuration, battleTransform, {}));
}

// The trip has two stages: the zoom runs for `duration` with no target, then the camera follows
// the target for one second. With a duration of 2 the action runs about 3 seconds after the start.
// The parameters are taken by value because the routine outlives the call that started it, and a
// reference could dangle after the first wait.
engine::Routine TownManager::ZoomOutAndFocus(float scale, float duration,
                                             engine::Ref<engine::GameObject> target,
                                             std::function<void()> action) {
    if (engine::CameraPanZoom* pz = panZoom.get()) pz->SetPanEnabled(false);
    if (engine::FollowCamera* cam = fieldCamera.get()) {
        cam->RemoveAllCameraTargets();
        cam->ZoomTo(scale, duration, engine::Ease::InOutQuad);
    }
    co_await engine::WaitForSeconds(duration);
    // The target is tested only now because it may have been destroyed during the zoom. The camera
    // is fetched anew after each wait for the same reason.
    if (target) FollowAtOnce(target.get());
    co_await engine::WaitForSeconds(1);
    // The camera is released before the popup manager and the heads-up display are told, and the
    // caller's action comes last, so its choice of buttons is made after CameraFocusComplete.
    if (engine::FollowCamera* cam = fieldCamera.get()) cam->RemoveAllCameraTargets();
    PopupManager::Instance()->ActiveEvent();
    if (GameUIManager* hud = Hud()) hud->CameraFocusComplete();
    if (action) action();
}

// --- Room transitions --------------------------------------------------------------------------

void TownManager::StartedRoomTransition(int, int) {
    // Pan stays off while the camera changes rooms; FinishedRoomTransition asks for it back
    // through PausePan(false).
    if (engine::CameraPanZoom* pz = panZoom.get()) pz->SetPanEnabled(false);
    if (GameUIManager* hud = Hud()) {
        hud->ShowUI(GameUIManager::UIPosition::LEFT, false);
        hud->ShowUI(GameUIManager::UIPosition::RIGHT, false);
        hud->ShowUI(GameUIManager::UIPosition::BOTTOM, false);
    }
}

void TownManager::FinishedRoomTransition(int currentRoom, int) {
    PausePan(false);
    // The target was needed only to bring the camera here; left in the list it would go on pulling
    // the camera while the player pans.
    if (engine::FollowCamera* cam = fieldCamera.get()) cam->RemoveAllCameraTargets();
    GameUIManager* hud = Hud();
    if (hud) {
        hud->CameraFocusComplete();
        hud->ShowUI(GameUIManager::UIPosition::RIGHT, true);
    }
    if (currentRoom == 1) {
        // Room 1 alone does not tell deploying from fighting, so the battle manager is asked;
        // without one the deploy buttons are shown.
        bool battle = BattleManager::HasInstance() && BattleManager::Instance()->isStartGame;
        if (hud) hud->ShowTownUI(battle ? Camera::BATTLE : Camera::DEPLOY);
        // Zoom is locked in room 1 and unlocked again in room 0; another room number leaves it as
        // it was.
        PauseZoom(true);
    } else if (currentRoom == 0) {
        if (hud) hud->ShowTownUI(Camera::TOWN);
        if (engine::Prefs::HasKey(PrefsKey::CHARACTER_RESCUE)) {
            int id = engine::Prefs::GetInt(PrefsKey::CHARACTER_RESCUE);
            // Played at most once: the key goes whatever it held.
            engine::Prefs::DeleteKey(PrefsKey::CHARACTER_RESCUE);
            const GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
            // Each step of this chain may come up empty: an id of 0 or less, no game data, an
            // unknown model or no dialogue rows all end with no popup being opened.
            const Character::ModelData* model =
                id > 0 && gm && gm->gameData ? RescuedModel(*gm->gameData, id) : nullptr;
            const std::vector<PopupDialogue::Data>* rows =
                model ? gm->GetDialogueData(model->rescue_dialogue) : nullptr;
            if (rows && !rows->empty())
                if (auto* popup =
                        dynamic_cast<PopupDialogue*>(PopupManager::Instance()->Open("dialogue")))
                    popup->SetData(*rows);
        }
        PauseZoom(false);
    }
}

// --- Camera trips and pan ----------------------------------------------------------------------

void TownManager::SetTargetCamera(engine::GameObject* target) {
    engine::FollowCamera* cam = fieldCamera.get();
    if (cam) cam->RemoveAllCameraTargets();
    if (engine::CameraPanZoom* pz = panZoom.get()) pz->SetPanEnabled(false);
    // A null target is accepted: the camera then has nothing to follow, but the one-second trip
    // still runs and ends in the usual way.
    FollowAtOnce(target);
    // Stays active for the length of the trip; RemoveAllTargetCamera switches it off again.
    if (engine::GameObject* obj = panEnableObj.get()) obj->SetActive(true);
    // A second trip gets its full second: the first one's end is dropped.
    CancelInvoke("RemoveAllTargetCamera");
    // If a second trip starts 0.6 s after the first, the end due at 1.0 s is cancelled and the new
    // one comes at 1.6 s.
    Invoke("RemoveAllTargetCamera", 1, [this] { RemoveAllTargetCamera(); });
}

void TownManager::RemoveAllTargetCamera() {
    if (engine::GameObject* obj = panEnableObj.get()) obj->SetActive(false);
    if (engine::FollowCamera* cam = fieldCamera.get()) cam->RemoveAllCameraTargets();
    PopupManager::Instance()->ActiveEvent();
}

// Takes away just this one target, so others stay followed. The popup manager is told even when
// there was no camera or target to remove.
void TownManager::RemoveTargetCamera(engine::GameObject* target) {
    if (engine::FollowCamera* cam = fieldCamera.get(); cam && target)
        cam->RemoveCameraTarget(target->transform());
    PopupManager::Instance()->ActiveEvent();
}

// Pan goes off at once in both cases; resuming only schedules it to come back at the end of the
// frame. Stopping the old routine first lets a pause win over a resume asked for earlier in the
// same frame.
void TownManager::PausePan(bool pause) {
    if (engine::CameraPanZoom* pz = panZoom.get()) pz->SetPanEnabled(false);
    StopCoroutine(panRoutine_);
    if (!pause) panRoutine_ = StartCoroutine(ResumePanAtFrameEnd());
}

engine::Routine TownManager::ResumePanAtFrameEnd() {
    co_await engine::WaitForEndOfFrame();
    // Tested after the wait so that a popup opened later in the same frame counts too.
    // FinishedRoomTransition relies on this: it resumes pan first and may then open the rescue
    // dialogue, which must keep pan off.
    if (PopupManager::Instance()->GetCurrentPopup()) co_return;
    if (engine::CameraPanZoom* pz = panZoom.get()) pz->SetPanEnabled(true);
}

void TownManager::PauseZoom(bool pause) {
    if (engine::CameraPanZoom* pz = panZoom.get()) pz->SetZoomEnabled(!pause);
}

// --- Town figures ------------------------------------------------------------------------------

Character* TownManager::MakeSurvivor(const Character::Data& data) {
    // The figure comes from the pool by its model's path. It is not bound to its record here;
    // UpdateCharacters either hides it or has ResetSurvivor do that.
    Character* unit = characterPooler.Get(data.modelData.path, &transform());
    if (!unit) return nullptr;
    unit->SetLayer(true);
    unit->SetID(std::to_string(data.id));
    return unit;
}

CharacterWorker* TownManager::MakeWorker(const std::string& path) {
    Character* unit = characterPooler.Get(path, &transform());
    auto* worker = dynamic_cast<CharacterWorker*>(unit);
    // The cast of a null unit is null as well, so this covers both an empty result from the pool
    // and a template of the wrong kind. Only the latter has an object to report and destroy, since
    // nobody else would hold it.
    if (!worker) {
        if (unit) {
            engine::Debug::LogError("TownManager: the worker template '" + path +
                                    "' carries no CharacterWorker");
            engine::Destroy(unit->gameObject());
        }
        return nullptr;
    }
    worker->SetLayer(true);
    worker->gameObject()->SetActive(true);
    worker->Init();
    worker->BattleMode(false);
    worker->ShowHP(false);
    return worker;
}

void TownManager::ResetSurvivor(Character& unit, int id) {
    // Re-bound every time: a level-up, an item or a heal changed the record meanwhile.
    unit.SetCharacterData(CharacterManager::Instance()->GetCharacterData(id));
    unit.gameObject()->SetActive(true);
    // BattleMode and ShowHP follow Init so that they have the last word over the state it sets up.
    unit.Init();
    unit.BattleMode(false);
    unit.ShowHP(false);
}

// Brings the town's figures in line with the player's data. It may be called repeatedly:
// survivors' figures are found by id and reused, and workers are only topped up to the current
// counts.
void TownManager::UpdateCharacters() {
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    PlayerData* p = gm ? gm->GetPlayerData() : nullptr;
    if (!p || !gm->gameData) return;
    // In the battle views the deploy grid shows the survivors; the town leaves them alone.
    if (isBattle && DeployManager::HasInstance())
        DeployManager::Instance()->SetBattleDeployFieldItem();
    // Only the survivors are skipped in the battle views; the worker count and the heads-up
    // display below are brought up to date in either case.
    if (!isBattle) {
        for (const Character::Data& survivor :
             CharacterManager::Instance()->GetCurrentCharacters()) {
            const Character::CurrentData& saved = *survivor.currentData;
            int id = survivor.id;
            Character* unit = GetCharacter(id);
            // Either the survivor is new or its figure has been destroyed; GetCharacter gives null
            // for both. When no figure can be made, the survivor is passed over and tried again on
            // the next call.
            if (!unit) {
                unit = MakeSurvivor(survivor);
                if (!unit) continue;
                currentCharacters[id] = unit;
            }
            unit->isBattle = false;
            // A survivor with no health left or lying in a bed is not seen in the town. Its figure
            // stays in the map, inactive, and is used again once it recovers.
            bool hidden = saved.currentHp <= 0 || InBed(*p, id);
            if (hidden) {
                unit->gameObject()->SetActive(false);
            } else {
                ResetSurvivor(*unit, id);
                // Only a survivor with neither job is free to queue or wander; the two jobs are
                // handled below.
                if (saved.working == 0 && saved.building == 0) {
                    int waiting = QueuePlace(*p, id);
                    BuildingObject* hospital = GetBuildingObject(Building::Type::HOSPITAL);
                    // Waiting for a bed: it stands at the hospital, not about the town.
                    if (waiting >= 0 && hospital)
                        MoveCharacter(id, hospital->GetWorkPosition(waiting));
                    else
                        PatrolCharacter(id);
                }
            }
            // This and the building case run for hidden survivors too. Their figures are placed
            // but stay inactive, and PlaceInArea starts a patrol only on an active one.
            if (saved.working > 0) ScavengerCharacter(id);
            // `building` holds the number of a Building::Type, with 0 for none. Coming last, it
            // overrides the scavenger placement if both are set, as MoveCharacter stops the
            // patrol.
            if (saved.building > 0) {
                Building::Data* site = BuildingManager::Instance()->GetData(
                    static_cast<Building::Type>(saved.building));
                if (site && site->obj) {
                    const auto& crew = site->currentData->workCharacters;
                    auto at = std::find(crew.begin(), crew.end(), id);
                    // The place in the crew picks the standing position, so members do not share a
                    // spot: in a crew of 7 and 4, survivor 4 gets position 1.
                    int idx = static_cast<int>(at - crew.begin());
                    MoveCharacter(id, site->obj->GetBuildPosition(idx));
                }
            }
        }
    }
    // One worker figure per worker; figures are never taken away here.
    int figures = static_cast<int>(restWorkers.size() + workingWorkers.size());
    // The total is a quick test; the shortage is then worked out for each kind. With 2 default
    // workers and 1 extra wanted and 2 default figures present, 2 is below 3, the first loop does
    // nothing and the second makes one figure.
    if (figures < gm->GetTotalWorkerCount()) {
        int defaults = CountFigures(workerPath), extras = CountFigures(extendWorkerPath);
        // The counter moves on even when MakeWorker fails, so a bad template cannot keep the loop
        // running; the shortage is tried again on the next call.
        for (; defaults < gm->GetDefaultWorkerCount(); ++defaults)
            if (CharacterWorker* w = MakeWorker(workerPath)) AddRestWorker(w);
        for (; extras < gm->GetExtendWorkerCount(); ++extras)
            if (CharacterWorker* w = MakeWorker(extendWorkerPath)) AddRestWorker(w);
    }
    if (GameUIManager* hud = Hud()) hud->UpdateWorkers();
}

// A figure's kind is told by its object's name, which therefore has to stay equal to the path it
// was taken from the pool with. Resting and working figures both count, so a busy worker is not
// replaced.
int TownManager::CountFigures(const std::string& path) const {
    int n = 0;
    for (const auto* list : {&restWorkers, &workingWorkers})
        for (const auto& w : *list)
            if (w && w->gameObject()->name() == path) ++n;
    return n;
}

void TownManager::PlaceInArea(Character& unit, const engine::Rect& area) {
    // The figure jumps straight to a random point of the area and, if its patrol is active,
    // wanders on from there.
    unit.transform().SetPosition(TownRandom::PointIn(area));
    if (CharacterPatrol* patrol = unit.patrol.get();
        patrol && patrol->gameObject()->activeInHierarchy())
        patrol->StartPatrol(area);
    // Replaces the fixed kBuildingDepth that MoveCharacter may have left on the figure.
    unit.SetDepth(0);
    unit.isBattle = false;
}

void TownManager::PatrolCharacter(int id) {
    Character* unit = GetCharacter(id);
    // With no patrol areas set, the figure stays where it is.
    if (!unit || patrolAreas.empty()) return;
    PlaceInArea(
        *unit,
        patrolAreas[static_cast<size_t>(TownRandom::Index(static_cast<int>(patrolAreas.size())))]);
}

void TownManager::ScavengerCharacter(int id) {
    if (Character* unit = GetCharacter(id)) PlaceInArea(*unit, scavengerArea);
}

void TownManager::MoveCharacter(int id, engine::Vector3 target) {
    Character* unit = GetCharacter(id);
    if (!unit) return;
    // The patrol is stopped before the move; otherwise its next step would carry the figure away
    // from the target.
    if (CharacterPatrol* patrol = unit->patrol.get()) patrol->StopPatrol();
    unit->transform().SetPosition(target);
    unit->SetDepth(kBuildingDepth);
}

// Null both for an id without a figure and for a figure destroyed since, whose entry is still in
// the map but holds an empty Ref.
Character* TownManager::GetCharacter(int id) {
    auto it = currentCharacters.find(id);
    return it == currentCharacters.end() ? nullptr : it->second.get();
}

void TownManager::ShowScavengerZombies(bool show) {
    if (TownZombieManager* zombies = townZombieManager.get()) zombies->ShowScavengerZombies(show);
}

// --- Worker queue ------------------------------------------------------------------------------

CharacterWorker* TownManager::GetRestWorker() {
    // Figures destroyed meanwhile are dropped first, so the front of the queue is a live worker.
    std::erase_if(restWorkers, [](const engine::Ref<CharacterWorker>& w) { return !w; });
    CharacterWorker* leaving = nullptr;
    if (!restWorkers.empty()) {
        // The longest-resting worker leaves first, as AddRestWorker appends at the back. It moves
        // to the working list, which keeps it in the figure count, and the others move up one
        // waiting position. Null is returned when nobody rests.
        leaving = restWorkers.front().get();
        restWorkers.erase(restWorkers.begin());
        workingWorkers.emplace_back(leaving);
    }
    LayOutRestWorkers();
    return leaving;
}

void TownManager::AddRestWorker(CharacterWorker* worker) {
    if (!worker) return;
    // Also clears out entries whose figure is gone. A worker must be in one list only, or it would
    // be counted twice.
    std::erase_if(workingWorkers, [worker](const engine::Ref<CharacterWorker>& w) {
        return !w || w.get() == worker;
    });
    // Adding a worker that already rests keeps its place in the queue instead of giving it a
    // second one.
    if (std::none_of(restWorkers.begin(), restWorkers.end(),
                     [worker](const engine::Ref<CharacterWorker>& w) { return w.get() == worker; }))
        restWorkers.emplace_back(worker);
    LayOutRestWorkers();
}

// Puts the queue in order after each change: the index in restWorkers is the index of the waiting
// position. Work and patrol are stopped because the worker may come straight from a building.
void TownManager::LayOutRestWorkers() {
    std::erase_if(restWorkers, [](const engine::Ref<CharacterWorker>& w) { return !w; });
    for (size_t i = 0; i < restWorkers.size(); ++i) {
        CharacterWorker& w = *restWorkers[i];
        w.StopWork();
        if (CharacterPatrol* patrol = w.patrol.get()) patrol->StopPatrol();
        // Workers beyond the last position stay where they stand: with 3 positions, the fourth
        // worker is not moved.
        if (i < workerWaitPositions.size()) w.transform().SetPosition(workerWaitPositions[i]);
        w.SetDepth(0);
        w.isBattle = false;
    }
}

// Counts resting figures only, told apart by object name as in CountFigures; workers out on a job
// are left out.
int TownManager::GetDefaultWorkerRestCount() const {
    return static_cast<int>(std::count_if(restWorkers.begin(), restWorkers.end(),
                                          [this](const engine::Ref<CharacterWorker>& w) {
                                              return w && w->gameObject()->name() == workerPath;
                                          }));
}

int TownManager::GetExtendWorkerRestCount() const {
    return static_cast<int>(std::count_if(
        restWorkers.begin(), restWorkers.end(), [this](const engine::Ref<CharacterWorker>& w) {
            return w && w->gameObject()->name() == extendWorkerPath;
        }));
}

// --- Lookups -----------------------------------------------------------------------------------

BuildingObject* TownManager::GetBuildingObject(Building::Type type) {
    // The list must follow the order of the type's numbers. A negative number turns into a huge
    // size_t, so this one comparison rejects it as well as one past the end. An empty slot gives
    // null too.
    auto at = static_cast<size_t>(type);
    return at < buildingObjects.size() ? buildingObjects[at].get() : nullptr;
}

engine::SpritePtr TownManager::GetResourceSprite(Resource::Type type) const {
    // Indexed by the number of the resource type under the same rule as the buildings; a type past
    // the end has no sprite.
    auto at = static_cast<size_t>(type);
    return at < resourceSprites.size() ? resourceSprites[at] : nullptr;
}

// The first entry for the state wins; a state without an entry is white.
engine::Color TownManager::GetColor(Building::State state) const {
    for (const Building::StateColor& entry : stateColor)
        if (entry.state == state) return entry.color;
    return engine::Color::white();
}

void TownManager::SetArenaDeploy(const PlayerArenaData& arenaData, bool player) {
    ArenaDeployManager* shown = (player ? arenaDeployManagerPlayer : arenaDeployManagerEnemy).get();
    ArenaDeployManager* other = (player ? arenaDeployManagerEnemy : arenaDeployManagerPlayer).get();
    // The other side is hidden even when the wanted one is not set, so the two are not left
    // showing together.
    if (other) other->gameObject()->SetActive(false);
    if (!shown) return;
    // Activated before it gets its data, so SetData works on an active object.
    shown->gameObject()->SetActive(true);
    shown->SetData(arenaData);
}

void TownManager::CloseBuildingIndicator() {
    for (const auto& b : buildingObjects)
        if (BuildingObject* building = b.get()) {
            building->CloseIndicator();
            building->CloseNameIndicator();
        }
}

// --- Registration ------------------------------------------------------------------------------

ENGINE_COMPONENT(
    TownManager, "TownManager", ENGINE_FIELD(TownManager, buildingObjects),
    ENGINE_FIELD(TownManager, resourceSprites), ENGINE_FIELD(TownManager, patrolAreas),
    ENGINE_FIELD(TownManager, scavengerArea), ENGINE_FIELD(TownManager, workerPath),
    ENGINE_FIELD(TownManager, extendWorkerPath), ENGINE_FIELD(TownManager, workerWaitPositions),
    ENGINE_FIELD(TownManager, townZombieManager), ENGINE_FIELD(TownManager, fieldCamera),
    ENGINE_FIELD(TownManager, panZoom), ENGINE_FIELD(TownManager, cameraRooms),
    ENGINE_FIELD(TownManager, hqTransform), ENGINE_FIELD(TownManager, deployTransform),
    ENGINE_FIELD(TownManager, battleTransform), ENGINE_FIELD(TownManager, zoomOutDuration),
    ENGINE_FIELD(TownManager, battleZoomScale), ENGINE_FIELD(TownManager, zoomOutScale),
    ENGINE_FIELD(TownManager, panEnableObj), ENGINE_FIELD(TownManager, battleClip),
    ENGINE_FIELD(TownManager, stateColor), ENGINE_FIELD(TownManager, characters),
    ENGINE_FIELD(TownManager, arenaDeployManagerPlayer),
    ENGINE_FIELD(TownManager, arenaDeployManagerEnemy));

}  // namespace vosk

// Reads strictly: a wrong shape or an unknown key throws, so a misspelt key in the data is noticed
// instead of ignored. A key that is absent leaves that field of `v` as it was, and keys read
// before a throw have already been applied.
void engine::FieldTraits<vosk::Building::StateColor>::Read(vosk::Building::StateColor& v,
                                                           const nlohmann::json& j, ReadContext&) {
    if (!j.is_object()) throw std::runtime_error("a state colour is an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The state is given as its number, not its name, and is cast without a range check, so
        // renumbering Building::State changes what existing data means.
        if (it.key() == "state")
            v.state = static_cast<vosk::Building::State>(it.value().get<int>());
        else if (it.key() == "color")
            from_json(it.value(), v.color);
        else
            throw std::runtime_error("unknown state colour key '" + it.key() + "'");
    }
}
