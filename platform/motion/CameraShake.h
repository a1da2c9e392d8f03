/// Screen shake for a camera: an offset that follows the view (the FollowCamera on the same
/// object adds it; without one the shake moves the transform itself and puts it back).
/// A shake swings `vibrato` times between sides, each swing turned by up to `randomness` x 180
/// degrees, fading to rest by its end; `smoothness` rounds the swings (fraction of a swing).
#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class CameraShake : public Component {
public:
    /// `initialAngle` in degrees, or negative for a random one. Replaces a shake under way.
    void Shake(float duration, Vector2 strength, int vibrato = 10, float randomness = 0.1f,
               float initialAngle = -1, float smoothness = 0.1f, bool ignoreTimeScale = false);
    void StopShaking();
    bool IsShaking() const { return active_; }
    /// The offset of this frame (zero at rest).
    Vector2 offset() const { return offset_; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    friend class FollowCamera;
    /// Advances the shake by this frame's time and returns the offset.
    Vector2 Step();
    void ApplyAlone();

    bool active_ = false, ignoreTimeScale_ = false;
    float duration_ = 0, t_ = 0, randomness_ = 0, angle_ = 0, smoothness_ = 0;
    int vibrato_ = 10;
    Vector2 strength_, offset_, applied_;
    uint32_t seed_ = 0;
    int steppedFrame_ = -1;
};

}  // namespace engine
