/// The scene object of one building in the town: it shows the building's state (picture,
/// blocking object, progress marker, name marker, the worker figures at work), collects the
/// continuous production of a farm, mine or sawmill once a second until the warehouse is full,
/// and routes a tap on the building to the popup or overlay of its state. It keeps no saved
/// data: it reads the building's view from the registry at every refresh and tap, and changes
/// the saved entry only through the production collection and the game manager's operations.
/// The object's name is also the template name of the building's own popup. Main thread only.
///
/// Sections: refresh; production; tap; markers; worker figures.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/Building.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace vosk {

class BuildingIndicator;
class BuildingNameIndicator;
class FieldInteractiveObject;
class ObjectTweener;
struct CharacterWorker;

class BuildingObject : public engine::Component {
public:
    /// Binds the tap area's click to ClickEvent.
    void Awake() override;

    /// Applies the building's current state to the scene; nothing while the town is in a
    /// battle view.
    virtual void UpdateState();
    /// A tap on the building; ignored while any popup is open.
    void ClickEvent();
    /// The tap once the popups that are closing now have gone (dropped when one is still open
    /// after a second).
    void ClickEventAfterPopups();
    /// Seconds until continuous production fills the warehouse cap of the product.
    int RemainTimeFullCharge();
    /// The building's position plus construction offset `idx` (the position itself past the
    /// offsets' end).
    engine::Vector3 GetBuildPosition(int idx) const;
    engine::Vector3 GetWorkPosition(int idx) const;
    void ShowIndicator(int remain);
    void CloseIndicator();
    void ShowNameIndicator();
    void CloseNameIndicator();
    /// One collection of the production since `startTime` (whole units into the stock, the
    /// fraction carried); only while workers work.
    void UpdateProduct();

    // Settings.
    Building::Type type = Building::Type::NONE;
    engine::Ref<engine::SpriteRenderer> sprite;
    /// Played when a construction completes.
    engine::Ref<ObjectTweener> completeTweener;
    /// Shown while the building is not built or under its first construction.
    engine::Ref<engine::GameObject> blockObj;
    engine::Ref<FieldInteractiveObject> tapArea;
    std::vector<engine::Vector3> characterPositionBuild;
    int characterDepthBuild = 0;
    std::vector<engine::Vector3> characterPositionWork;
    int characterDepthWork = 0;
    engine::Vector3 nameIndicatorPos;

    // State.
    Building::Data* data = nullptr;
    Building::State preState = Building::State::NONE;
    engine::Ref<BuildingIndicator> indicator;
    engine::Ref<BuildingNameIndicator> nameIndicator;
    /// The worker figures now here, in the order they came; figure i stands at offset i.
    std::vector<engine::Ref<CharacterWorker>> currentWorkers;

private:
    engine::Routine Produce();
    engine::Routine TapAfterPopups();
    void StartProduction();
    void StopProduction();
    /// Worker figures up to `workerCount` at the given offsets.
    void AddWorkers(const std::vector<engine::Vector3>& offsets, int depth);
    void ReturnWorkers();
    /// Sends the figures beyond the building's worker count home.
    void ReleaseSurplusWorkers();
    void FetchData();

    engine::Coroutine production_;
    /// The full-warehouse release runs: refreshes leave the production routine alone.
    bool releasing_ = false;
};

}  // namespace vosk
