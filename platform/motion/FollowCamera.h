/// The 2D follow camera: moves its object (the camera) towards the weighted centre of its
/// targets, keeps the view inside numeric left/right limits, and drives the camera's
/// orthographic size. Companion components on the same object join in, in this order each
/// frame (LateUpdate): CameraRooms (room limits and animated room transitions), CameraPanZoom
/// (touch pan and pinch zoom), CameraShake (an offset on top). Follow, rooms and pan run on real
/// time, so a paused game can still be looked around; the shake follows the time scale.
///
/// The size and aspect come from the object's Camera when it has one, else from values kept
/// here (for headless use). The transform's z is left alone.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tween.h"

namespace engine {

class Camera;
class CameraRooms;
class CameraPanZoom;
class CameraShake;

class FollowCamera : public Component {
public:
    struct Target {
        Ref<GameObject> object;
        float influenceH = 1, influenceV = 1;
        Vector2 offset;
        float weight = 0;  // 0..1 while its transition runs
        float rate = 0;    // weight change per second (negative: being removed)
    };

    /// Follows `t` with these influences per axis; its weight grows over `duration` seconds
    /// (0: at once). Adding a target already followed updates it.
    void AddCameraTarget(Transform& t, float influenceH = 1, float influenceV = 1,
                         float duration = 0, Vector2 offset = {});
    /// Stops following `t`, fading its weight out over `duration` seconds (0: at once).
    void RemoveCameraTarget(Transform& t, float duration = 0);
    void RemoveAllCameraTargets(float duration = 0);
    /// Live targets, in the order added.
    const std::vector<Target>& targets() const { return targets_; }
    /// The first live target's transform, or nullptr.
    Transform* firstTarget() const;

    // Numeric limits of the view's left and right edges (world x). Tween them through these.
    bool useLeftBoundary = false, useRightBoundary = false;
    float leftBoundary() const { return left_; }
    void SetLeftBoundary(float x) { left_ = x; }
    float rightBoundary() const { return right_; }
    void SetRightBoundary(float x) { right_ = x; }

    /// Seconds the camera takes to close most of the gap to its goal (0: no lag).
    float followSmoothness = 0.15f;

    /// The orthographic size (half the view height in world units).
    float size() const;
    /// Sets the size at once (stops an animated zoom).
    void SetSize(float s);
    /// Animates the size to `s` over `duration` real seconds.
    Tween ZoomTo(float s, float duration, Ease ease = Ease::InOutQuad);
    /// Half the view width in world units.
    float halfWidth() const { return size() * aspect(); }
    float aspect() const;
    /// Height of the view in screen pixels (for turning finger moves into world moves).
    float pixelHeight() const;
    /// Without a Camera on the object: the aspect and pixel height used.
    void SetHeadlessView(float aspect, float pixelHeight);

    /// The unshaken centre of the view.
    Vector2 position() const { return position_; }
    /// Puts the view at `p` at once (limits still apply next frame).
    void MoveTo(Vector2 p);
    /// The centre the camera is heading for (targets, rooms and limits applied).
    Vector2 goal() const { return goal_; }

    /// Still on its way to a view: a room transition or animated zoom runs, or the camera has
    /// not reached its goal.
    bool IsMoving() const;

    /// `c` clamped so a view of half extents `half` stays inside the limits.
    Vector2 ClampToBoundaries(Vector2 c, Vector2 half) const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Camera* Lens() const;
    Vector2 TargetCentre(float dt);

    std::vector<Target> targets_;
    float left_ = 0, right_ = 0;
    Vector2 position_, goal_;
    Vector3 written_;  // the transform position this camera set last
    bool hasWritten_ = false;
    float headlessSize_ = 5, headlessAspect_ = 9.f / 16.f, headlessPixels_ = 1136;
    Tween zoom_;
    Ref<Camera> camera_;
    bool lensLooked_ = false;
};

}  // namespace engine
