/*
 * Moves a camera by an offset that fades out. Shake stores the settings, and Step advances the
 * time and eases the offset towards ShakeOffset's value until the duration is over. An enabled
 * FollowCamera on the same object calls Step itself; otherwise LateUpdate puts the offset into the
 * transform through ApplyAlone, and applied_ remembers how much of it is there.
 */
#include "platform/motion/CameraShake.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/motion/FollowCamera.h"
#include "platform/motion/TweenSystem.h"

namespace engine {
namespace {
std::minstd_rand& Rng() {
    static std::minstd_rand r(0x5eed);
    return r;
}
}  // namespace

ENGINE_COMPONENT(CameraShake, "CameraShake");

void CameraShake::Shake(float duration, Vector2 strength, int vibrato, float randomness,
                        float initialAngle, float smoothness, bool ignoreTimeScale) {
    // Also turns away NaN; a shake under way then goes on unchanged.
    if (!(duration > 0)) return;
    duration_ = duration;
    strength_ = strength;
    // Step divides by this, so it is at least 1.
    vibrato_ = std::max(vibrato, 1);
    randomness_ = std::clamp(randomness, 0.f, 1.f) * 180.f;
    angle_ = initialAngle < 0 ? std::uniform_real_distribution<float>(0, 360)(Rng()) : initialAngle;
    smoothness_ = std::clamp(smoothness, 0.f, 1.f);
    ignoreTimeScale_ = ignoreTimeScale;
    seed_ = static_cast<uint32_t>(Rng()());
    t_ = 0;
    active_ = true;
}

void CameraShake::StopShaking() {
    active_ = false;
    offset_ = {};
}

Vector2 CameraShake::Step() {
    // A second call in one frame must not advance the time twice.
    if (steppedFrame_ == Time::frameCount()) return offset_;
    steppedFrame_ = Time::frameCount();
    if (!active_) return offset_ = {};
    float dt = ignoreTimeScale_ ? Time::unscaledDeltaTime() : Time::deltaTime();
    t_ += dt;
    if (t_ >= duration_) {
        active_ = false;
        return offset_ = {};  // back at rest
    }
    Vector2 target =
        ShakeOffset(t_ / duration_, vibrato_, strength_, randomness_, angle_, true, seed_);
    // With smoothness 0.1, duration 0.5 and vibrato 10, tau is 0.005 s, so a 1/60 s frame closes
    // about 96% of the gap.
    float tau = smoothness_ * duration_ / static_cast<float>(vibrato_);
    float k = tau > 0 ? 1 - std::exp(-dt / tau) : 1.f;
    offset_ += (target - offset_) * k;
    return offset_;
}

void CameraShake::ApplyAlone() {
    Vector3 p = transform().localPosition();
    // Taking out the last offset first keeps the offsets from adding up in the position.
    p.x -= applied_.x, p.y -= applied_.y;
    applied_ = Step();
    transform().SetLocalPosition({p.x + applied_.x, p.y + applied_.y, p.z});
}

void CameraShake::LateUpdate() {
    auto* follow = GetComponent<FollowCamera>();
    if (follow && follow->isActiveAndEnabled()) return;  // it adds the offset itself
    // After StopShaking, one more pass takes the last offset out of the transform.
    if (active_ || applied_.sqrMagnitude() > 0) ApplyAlone();
}

void CameraShake::OnDisable() {
    StopShaking();
    auto* follow = GetComponent<FollowCamera>();
    if (!(follow && follow->isActiveAndEnabled()) && applied_.sqrMagnitude() > 0) {
        Vector3 p = transform().localPosition();
        transform().SetLocalPosition({p.x - applied_.x, p.y - applied_.y, p.z});
    }
    applied_ = {};
}

}  // namespace engine
