/// The line-of-sight area of a unit on explore runs: a polygon trigger on the recognition or
/// weapon object whose outline is rebuilt at every physics step from a fan of rays cast from the
/// centre of the unit's body. Where a ray is free the outline reaches `radius`; where it meets
/// `hitLayer` (the walls) the outline stops at the hit. Bodies inside are reported to the owner
/// by the polygon's ordinary trigger contacts.
///
/// The fan: ray i of n leaves in the direction (sin a, cos a), a = (360 / n) x i degrees, so
/// ray 0 points up and the rays follow clockwise. Every outline point is taken from the ray's
/// own origin (the body's centre), hit or missed, and put into the polygon's local space. Fewer
/// than 3 rays or a radius of 0 or less give an empty outline: nothing enters. Without a
/// polygon or a body the outline stays as it is. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics2D.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
class GameObject;
class PolygonCollider2D;
}  // namespace engine

namespace vosk {

class RaycastHitCollider : public engine::Component {
public:
    /// Draws the rays into the engine log's debug lines (red, `radius` long).
    bool isDebug = false;
    /// The unit's body; the rays start at the centre of its bounds.
    engine::Ref<engine::Collider2D> bodyCollider;
    /// The trigger whose outline is rebuilt.
    engine::Ref<engine::PolygonCollider2D> hitCollider;
    /// The reach of the rays; written by the owner (recognition radius, weapon range).
    float radius = 0;
    /// What stops a ray; the game manager's setting when enabled (its default before one
    /// exists).
    uint32_t hitLayer;
    /// Rays per fan; the game manager's setting when enabled.
    int hitNum = 16;

    RaycastHitCollider();

    /// Keeps on `go` the area collider of its scene: a raycast area (with the polygon it
    /// reshapes) on explore runs, a trigger circle elsewhere. Finds or adds that kind into
    /// `area` or `circle` and takes the other kind off: switched off at once, so it touches
    /// nothing, and destroyed at the end of the frame. True when the kept one was added here.
    static bool KeepSceneArea(engine::GameObject& go, bool explore,
                              engine::Ref<engine::CircleCollider2D>& circle,
                              engine::Ref<RaycastHitCollider>& area);

    /// Direction of ray `i` of a fan of `n`.
    static engine::Vector2 RayDirection(int i, int n);
    /// Rebuilds the outline now (the physics step does it on its own).
    void Rebuild();

    /// Finds its polygon and the unit's body, makes the polygon a trigger and switches it on,
    /// takes the ray settings from the game manager.
    void OnEnable() override;
    /// Switches the polygon off with it: the area is gone.
    void OnDisable() override;
    void FixedUpdate() override;

private:
    // The fan's directions for `dirsFor_` rays and the hits of the last cast, kept between steps.
    std::vector<engine::Vector2> dirs_;
    std::vector<engine::RaycastHit2D> hits_;
    int dirsFor_ = 0;
};

}  // namespace vosk
