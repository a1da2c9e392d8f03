/// The manager of the town scene, which holds the town on the left and the battlefield on the
/// right: the town camera with its town, deployment, battle, repair and skill views (two rooms of
/// the follow camera, follow targets and an animated zoom), the pausing of touch pan under
/// popups and the short camera trips to a target; the battle flag that stops the building
/// objects from refreshing; the town's figures (one per owned survivor, patrolling, scavenging
/// or building, and one worker figure per worker, resting in a queue or at work); the building
/// objects and resource icons by kind; and the wandering zombies through `townZombieManager`.
/// Main thread only.
///
/// The survivors and worker figures are units (Character, CharacterWorker) from the unit
/// templates under "Prefabs/Battle/Character/", taken from the pool on first need and kept for
/// the life of the scene; the deploy grid places these same units on its cells. A survivor in a
/// hospital bed is hidden; one waiting in the hospital's queue stands at the hospital.
///
/// Sections: lifecycle; camera modes; camera trips and pan; town figures; lookups.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "town/Building.h"
#include "town/Resource.h"
#include "units/Character.h"

namespace engine {
class CameraPanZoom;
class CameraRooms;
class FollowCamera;
class GameObject;
}  // namespace engine

namespace vosk {

class ArenaDeployManager;
struct CharacterWorker;
struct PlayerArenaData;
class TownZombieManager;

class TownManager : public Singleton<TownManager> {
public:
    /// Stored as its number; the display picks its button set by it.
    enum class Camera { TOWN = 0, DEPLOY = 1, BATTLE = 2 };

    static constexpr int kBuildingDepth = 2000;  // survivors at a building

    // --- Lifecycle ----------------------------------------------------------------------------
    /// Initialises the scene's placed units, takes the camera's rooms and pan-and-zoom from
    /// `fieldCamera` when unset, listens to its room transitions and enters the town view
    /// unless a tutorial runs.
    void Start() override;

    // --- Camera modes -------------------------------------------------------------------------
    void SetTownCamera();
    void SetDeployCamera();
    void SetBattleCamera();
    void SetRepairCamera();
    void SetPigCamera();
    void StartedRoomTransition(int currentRoom, int previousRoom);
    void FinishedRoomTransition(int currentRoom, int previousRoom);

    // --- Camera trips and pan -----------------------------------------------------------------
    /// The camera follows `target` for one second, without touch pan.
    void SetTargetCamera(engine::GameObject* target);
    void RemoveAllTargetCamera();
    void RemoveTargetCamera(engine::GameObject* target);
    /// True switches touch pan off; false too, and at the end of the frame back on when no
    /// popup is open.
    virtual void PausePan(bool pause);
    void PauseZoom(bool pause);

    // --- Town figures -------------------------------------------------------------------------
    /// Rebuilds the survivors' figures and tops up the worker figures.
    virtual void UpdateCharacters();
    /// The survivor's unit patrols a random patrol area from a random point of it.
    virtual void PatrolCharacter(int id);
    /// The same inside the scavenger area.
    void ScavengerCharacter(int id);
    /// The survivor's unit stops and stands at `target`, drawn in front.
    void MoveCharacter(int id, engine::Vector3 target);
    /// The survivor's town unit; null when there is none.
    Character* GetCharacter(int id);
    /// The first resting worker figure, now working; null when none rests.
    virtual CharacterWorker* GetRestWorker();
    /// A worker figure back at the end of the resting queue.
    virtual void AddRestWorker(CharacterWorker* worker);
    int GetDefaultWorkerRestCount() const;
    int GetExtendWorkerRestCount() const;
    void ShowScavengerZombies(bool show);

    // --- Lookups ------------------------------------------------------------------------------
    /// The building object of that kind; null when the town has none.
    virtual BuildingObject* GetBuildingObject(Building::Type type);
    engine::SpritePtr GetResourceSprite(Resource::Type type) const;
    /// The colour of the first `stateColor` entry of that state; white when there is none.
    engine::Color GetColor(Building::State state) const;
    /// Every building object closes its progress and name markers.
    void CloseBuildingIndicator();
    void UpdateState() {}
    /// Shows the player's (true) or the enemy's arena deployment with `arenaData` and hides the
    /// other.
    void SetArenaDeploy(const PlayerArenaData& arenaData, bool player);

    // --- Settings -----------------------------------------------------------------------------
    /// Indexed by Building::Type (entry 0 may be empty).
    std::vector<engine::Ref<BuildingObject>> buildingObjects;
    /// Indexed by Resource::Type.
    std::vector<engine::SpritePtr> resourceSprites;
    std::vector<Building::StateColor> stateColor;
    /// Units placed in the scene itself; each is initialised before the first frame.
    std::vector<engine::Ref<Character>> characters;
    std::vector<engine::Rect> patrolAreas;
    engine::Rect scavengerArea;
    /// Template names of the default and the extra worker figures.
    std::string workerPath = "worker";
    std::string extendWorkerPath = "farmer";
    /// Where resting figures queue: position i belongs to the i-th resting figure.
    std::vector<engine::Vector3> workerWaitPositions;
    engine::Ref<TownZombieManager> townZombieManager;
    engine::Ref<engine::FollowCamera> fieldCamera;
    engine::Ref<engine::CameraPanZoom> panZoom;
    engine::Ref<engine::CameraRooms> cameraRooms;
    engine::Ref<engine::GameObject> hqTransform, deployTransform, battleTransform;
    float zoomOutDuration = 1;
    float battleZoomScale = 6;
    float zoomOutScale = 3;  // carried, not used
    /// Shown while the camera is on a trip.
    engine::Ref<engine::GameObject> panEnableObj;
    /// Resource path of the battle music.
    std::string battleClip;
    engine::Ref<ArenaDeployManager> arenaDeployManagerPlayer, arenaDeployManagerEnemy;

    // --- State --------------------------------------------------------------------------------
    /// The camera is in the deployment, battle or repair view.
    bool isBattle = false;
    ObjectPooler<Character> characterPooler{"Prefabs/Battle/Character/"};
    std::map<int, engine::Ref<Character>> currentCharacters;
    std::vector<engine::Ref<CharacterWorker>> restWorkers, workingWorkers;

private:
    engine::Routine ZoomOutAndFocus(float scale, float duration,
                                    engine::Ref<engine::GameObject> target,
                                    std::function<void()> action);
    engine::Routine ResumePanAtFrameEnd();
    void FollowAtOnce(engine::GameObject* target);
    void EnterRoom(int room);
    void LayOutRestWorkers();
    void PlaceInArea(Character& unit, const engine::Rect& area);
    /// A survivor's unit of the model's template, on the player's side, out of battle.
    Character* MakeSurvivor(const Character::Data& data);
    CharacterWorker* MakeWorker(const std::string& path);
    /// Binds the survivor's current record and sets the unit going.
    void ResetSurvivor(Character& unit, int id);
    int CountFigures(const std::string& path) const;

    engine::Coroutine zoomRoutine_, panRoutine_;
    int startedListener_ = 0, finishedListener_ = 0;
};

}  // namespace vosk

namespace engine {

template <>
struct FieldTraits<vosk::Building::StateColor> {
    static void Read(vosk::Building::StateColor& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(vosk::Building::StateColor& dst, const vosk::Building::StateColor& src,
                     CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
