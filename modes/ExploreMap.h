/// An explore point's map: the check-point anchors and their rolled contents, the map's zombie
/// manager, its camera rooms and the truck that brings the crew and takes it away.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/ObjectTweener.h"
#include "modes/ExploreCheckPoint.h"
#include "modes/ExplorePointItem.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace vosk {

class ExploreManager;
class ExploreZombieManager;
class UI2DSpriteAnimation;

class ExploreMap : public engine::Component {
public:
    /// One byte of the shuffle's source at a time; false when it has none.
    using ShuffleBytes = std::function<bool(uint8_t&)>;
    /// The contents of `anchors` check points: the tutorial's fixed four, or `minDrop` (three
    /// stars) or `firstMinDrop` weighted picks and percent picks for the rest, shuffled, with
    /// the point's survivor on the last anchor while the player has no entry for it.
    static std::vector<ExploreCheckPoint::Data> RollCheckPoints(
        const ExplorePointItem::ExplorePointData& point, int anchors, bool tutorial,
        bool threeStars, bool ownsSurvivor,
        const ExplorePointItem::ExplorePointData::RandomInt& random = {},
        const ShuffleBytes& shuffle = {});

    /// Rolls and places the check points, sets up the zombies and asks for the truck.
    void Init(ExploreManager& run);
    void SetCheckPoints(ExploreManager& run);
    void LastTriggerSpawn();
    void TriggerSpawnZombie(int id);
    void AllTriggerSpawnZombie();
    int GetTotalCheckPoints() const;

    // Truck: it drives in with its kill zone on, stops for the crew, and drives out with it.
    engine::Routine InitTruckDelay(float delay);
    void InitTruck();
    /// The truck has driven in: the crew steps out.
    void TruckInitComplete();
    /// The crew has boarded: the clear is recorded and the truck drives out.
    void GetInTruckComplete(ExploreManager& run);
    void TruckFinishComplete();
    engine::Transform* GetTruckTransform();

    // Settings.
    engine::Rect camRect, camRect2;
    bool isTwoRoom = false;
    engine::Ref<engine::GameObject> checkPointsParent;
    engine::Ref<ExploreZombieManager> zombieManager;
    int lastSpawnId = 0;
    /// Where the truck stops (the map's own position when unset).
    engine::Ref<engine::GameObject> truckStop;

    /// The drive in and the drive out, offsets from where the truck stops.
    ObjectTweener::Data truckInitTweenData, truckFinishTweenData;

    ExplorePointItem::ExplorePointData exploreData;
    engine::Ref<engine::GameObject> truckTransform;
    engine::Ref<ObjectTweener> truckTweener;
    engine::Ref<UI2DSpriteAnimation> truckAni;
    engine::Ref<engine::GameObject> truckKillobj;
};

}  // namespace vosk
