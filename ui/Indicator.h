/// A screen marker: a UI element that stands over something in the world (building overlays,
/// timers, flying coins and resources, text markers, tutorial arrows). It converts the world
/// position of a target (a followed transform or a fixed point) through a camera into logical
/// units of the UI layer, optionally keeps itself inside the screen and turns toward a target it
/// cannot reach, and can close itself after a set lifetime. Markers come from the heads-up
/// display's pool ("Prefabs/Indicator/" + name); closing one returns it there. Main thread only.
///
/// A camera of none means an overlay canvas: its world space is screen pixels already.
///
/// Sections: placement; lifetime and closing; flights (used by the flying kinds).
#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace vosk {

class Indicator : public engine::Component {
public:
    // --- Placement ------------------------------------------------------------------------------
    /// Follows `target` through `cam` every frame; with no target it stands on the last fixed
    /// point.
    void SetTarget(engine::Transform* target, engine::Camera* cam);
    /// Stands over a fixed world point (placed once, here).
    void SetTarget(engine::Vector3 position, engine::Camera* cam);
    /// `offset` from the x and y of `offset`.
    void SetOffset(engine::Vector3 offset);
    /// Places the marker from a screen point (pixels): logical units from the screen centre plus
    /// `offset`, kept inside the screen with `alwaysScreen`, turned toward the point with
    /// `isRotate` while held at an edge; activates the marker.
    void CalculatePosition(engine::Vector3 screenPoint);
    /// Places the marker at the end of every frame until `tracking` is cleared or the marker is
    /// switched off. Nothing in the game starts it.
    engine::Routine Tracking();

    // --- Lifetime and closing -------------------------------------------------------------------
    /// Hides the marker and hands it back to the display's pool; a flight under way lands first.
    /// Kinds that keep state about their marker extend it.
    virtual void Close();

    // --- Flights --------------------------------------------------------------------------------
    /// Ends a flight at once, as the display's reset does: the marker's tweens stop and the
    /// arrival work of a flight still under way runs (once). Does not close the marker.
    void FinishFlight();
    /// A flight's arrival work is still to run.
    bool IsFlying() const { return static_cast<bool>(arrival_); }

    /// The screen point (pixels) of a world point seen through `cam`.
    static engine::Vector3 ScreenPoint(engine::Vector3 world, const engine::Camera* cam);
    /// Logical units from the screen centre of a screen point, without offset or limits.
    static engine::Vector2 ScreenToLogical(engine::Vector3 screenPoint);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // --- State ----------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> targetObj;
    engine::Vector3 targetPosition;
    engine::Ref<engine::Camera> cam;
    bool tracking = true;

    // --- Settings -------------------------------------------------------------------------------
    /// Keep the marker inside the screen.
    bool alwaysScreen = false;
    /// Above 0: the marker closes itself this many seconds of game time after each enabling.
    float lifeTime = 0;
    /// The marker's own size in logical units, for keeping it inside the screen.
    engine::Vector2 size;
    /// Added to the converted position, logical units.
    engine::Vector2 offset;
    /// Turn toward the target while held at the screen edge.
    bool isRotate = false;
    /// Margin kept free at the screen edges, logical units.
    engine::Vector2 screenSize;
    /// Write every placement to the debug log.
    bool isDebug = false;

protected:
    /// The offset used for a target at `logical` (from the screen centre): `offset` unless a kind
    /// picks its side of the target.
    virtual engine::Vector2 OffsetFor(engine::Vector2 logical) const {
        (void)logical;
        return offset;
    }
    /// Half the logical screen (the game manager's, else the engine's).
    static engine::Vector2 LogicalHalf();
    /// Puts the marker on a logical point (from the screen centre) of the UI layer; local z 0.
    void PlaceLogical(engine::Vector2 logical);
    /// The marker's local position once it stands on the UI point of `t` through `cam`.
    engine::Vector3 UIPoint(engine::Transform& t, const engine::Camera* cam);
    /// Closes the marker after `seconds` of game time (a running countdown is replaced).
    void StartLifeTime(float seconds);
    /// Marks a flight under way: `arrival` runs once, when the flight lands or is finished.
    void BeginFlight(std::function<void()> arrival);
    /// The flight has landed: its tweens stop, its arrival work runs, then the marker closes.
    void Arrive();

private:
    friend class Markers;
    void PlaceFromTarget();
    engine::Routine LifeTime(float seconds);
    engine::Coroutine lifeRoutine_;
    std::function<void()> arrival_;
    /// Idle in the display's pool: a second return must not queue it twice.
    bool pooled_ = false;
};

}  // namespace vosk
