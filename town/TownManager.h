/// The manager of the town scene, which holds the town on the left and the battlefield on the
/// right: the town camera with its town, deployment, battle, repair and skill views (two rooms of
/// the follow camera, follow targets and an animated zoom), the pausing of touch pan under
/// popups and the short camera trips to a target; the battle flag that stops the building
/// objects from refreshing; the town's figures (one per owned survivor, patrolling, scavenging
/// or building, and one worker figure per worker, resting in a queue or at work); the building
/// objects and resource icons by kind; and the wandering zombies through `townZombieManager`.
/// Main thread only.
///
/// STAND-IN: the figures are TownFigure stand-ins of the unit model, taken from
/// "Prefabs/Town/figures/" (the unit templates under "Prefabs/Battle/Character/" replace them).
/// The scene's placed units and
/// the arena deployment managers are not kept, and the colour per building state is not
/// carried (nothing asks for them yet).
///
/// Sections: lifecycle; camera modes; camera trips and pan; town figures; lookups.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "town/Building.h"
#include "town/Resource.h"
#include "town/TownFigure.h"

namespace engine {
class CameraPanZoom;
class CameraRooms;
class FollowCamera;
class GameObject;
}  // namespace engine

namespace vosk {

class TownZombieManager;

class TownManager : public Singleton<TownManager> {
public:
    /// Stored as its number; the display picks its button set by it.
    enum class Camera { TOWN = 0, DEPLOY = 1, BATTLE = 2 };

    static constexpr int kBuildingDepth = 2000;  // survivors at a building

    // --- Lifecycle ----------------------------------------------------------------------------
    /// Takes the camera's rooms and pan-and-zoom from `fieldCamera` when unset, listens to its
    /// room transitions and enters the town view unless a tutorial runs.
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
    /// The survivor's figure patrols a random patrol area from a random point of it.
    virtual void PatrolCharacter(int id);
    /// The same inside the scavenger area.
    void ScavengerCharacter(int id);
    /// The survivor's figure stops and stands at `target`, drawn in front.
    void MoveCharacter(int id, engine::Vector3 target);
    /// The survivor's figure; null when there is none.
    TownFigure* GetCharacter(int id);
    /// The first resting worker figure, now working; null when none rests.
    virtual TownFigure* GetRestWorker();
    /// A worker figure back at the end of the resting queue.
    virtual void AddRestWorker(TownFigure* worker);
    int GetDefaultWorkerRestCount() const;
    int GetExtendWorkerRestCount() const;
    void ShowScavengerZombies(bool show);

    // --- Lookups ------------------------------------------------------------------------------
    /// The building object of that kind; null when the town has none.
    virtual BuildingObject* GetBuildingObject(Building::Type type);
    engine::SpritePtr GetResourceSprite(Resource::Type type) const;
    /// Every building object closes its progress and name markers.
    void CloseBuildingIndicator();
    void UpdateState() {}

    // --- Settings -----------------------------------------------------------------------------
    /// Indexed by Building::Type (entry 0 may be empty).
    std::vector<engine::Ref<BuildingObject>> buildingObjects;
    /// Indexed by Resource::Type.
    std::vector<engine::SpritePtr> resourceSprites;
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

    // --- State --------------------------------------------------------------------------------
    /// The camera is in the deployment, battle or repair view.
    bool isBattle = false;
    ObjectPooler<TownFigure> characterPooler{"Prefabs/Town/figures/"};
    std::map<int, engine::Ref<TownFigure>> currentCharacters;
    std::vector<engine::Ref<TownFigure>> restWorkers, workingWorkers;

private:
    engine::Routine ZoomOutAndFocus(float scale, float duration,
                                    engine::Ref<engine::GameObject> target,
                                    std::function<void()> action);
    engine::Routine ResumePanAtFrameEnd();
    void FollowAtOnce(engine::GameObject* target);
    void EnterRoom(int room);
    void LayOutRestWorkers();
    void PlaceInArea(TownFigure& figure, const engine::Rect& area);
    TownFigure* MakeFigure(const std::string& path);
    int CountFigures(const std::string& path) const;

    engine::Coroutine zoomRoutine_, panRoutine_;
    int startedListener_ = 0, finishedListener_ = 0;
};

}  // namespace vosk
