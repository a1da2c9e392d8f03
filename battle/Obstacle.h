/// Mechanics (barricades and turrets): the records (units/ObstacleRecords.h) and the
/// component of a mechanic's body that links its health to its field object (the body's
/// sprites by facing, its wreck and colliders). Templates call Init and Dead; no manager does.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "units/ObstacleRecords.h"

namespace vosk {

class FieldObject;
class HPObject;

// The records come in as the component's own nested names (Obstacle::CurrentData...).
struct Obstacle : public engine::Component, public ObstacleRecords {
    // Settings.
    engine::Ref<HPObject> hpObject;
    engine::Ref<FieldObject> fieldObj;

    /// The body's health at `hpPercent` of its full health.
    virtual void Init(float hpPercent);
    /// Hides the field object.
    void Dead();
};

/// An obstacle that stands on the ground; nothing more than an obstacle.
struct SurfaceObstacle : public Obstacle {};

}  // namespace vosk
