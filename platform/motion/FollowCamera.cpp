/*
 * Steers a 2D camera once per frame in LateUpdate. Targets give a goal, CameraPanZoom and then
 * CameraRooms may change position and size, the limits are applied, and the position eases towards
 * the goal unless a room transition drives it. CameraShake's offset comes last and goes only into
 * the transform. So position_ stays the unshaken centre, while written_ remembers the shaken one
 * and tells the camera's own move from someone else's.
 */
#include "platform/motion/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/motion/CameraPanZoom.h"
#include "platform/motion/CameraRooms.h"
#include "platform/motion/CameraShake.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Camera.h"

namespace engine {

ENGINE_COMPONENT(FollowCamera, "FollowCamera", ENGINE_FIELD(FollowCamera, useLeftBoundary),
                 ENGINE_FIELD(FollowCamera, useRightBoundary),
                 ENGINE_PROPERTY(FollowCamera, "leftBoundary", leftBoundary, SetLeftBoundary),
                 ENGINE_PROPERTY(FollowCamera, "rightBoundary", rightBoundary, SetRightBoundary),
                 ENGINE_FIELD(FollowCamera, followSmoothness));

// ---- targets ----

void FollowCamera::AddCameraTarget(Transform& t, float influenceH, float influenceV, float duration,
                                   Vector2 offset) {
    GameObject* go = t.gameObject();
    float rate = duration > 0 ? 1.f / duration : 0.f;
    for (Target& x : targets_) {
        if (x.object.get() != go) continue;
        x.influenceH = influenceH, x.influenceV = influenceV, x.offset = offset;
        // The weight is kept, so adding a target that is fading out turns it round from where it
        // is: at weight 0.4, a duration of 0.5 gives rate 2 and full weight after 0.3 s.
        x.rate = rate;
        if (rate == 0) x.weight = 1;
        return;
    }
    targets_.push_back({go, influenceH, influenceV, offset, rate > 0 ? 0.f : 1.f, rate});
}

void FollowCamera::RemoveCameraTarget(Transform& t, float duration) {
    GameObject* go = t.gameObject();
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i].object.get() != go) continue;
        // The rate is that of a full fade, so at weight 0.5 a duration of 2 gives -0.5 per second
        // and ends after 1 s. TargetCentre then drops the entry.
        if (duration > 0)
            targets_[i].rate = -1.f / duration;
        else
            targets_.erase(targets_.begin() + static_cast<long>(i));
        return;
    }
}

void FollowCamera::RemoveAllCameraTargets(float duration) {
    if (duration <= 0) {
        targets_.clear();
        return;
    }
    for (Target& x : targets_) x.rate = -1.f / duration;
}

Transform* FollowCamera::firstTarget() const {
    for (const Target& x : targets_)
        if (GameObject* go = x.object.get()) return &go->transform();
    return nullptr;
}

Vector2 FollowCamera::TargetCentre(float dt) {
    std::erase_if(targets_, [dt](Target& x) {
        if (!x.object) return true;  // destroyed: dropped
        x.weight = std::clamp(x.weight + x.rate * dt, 0.f, 1.f);
        if (x.rate < 0 && x.weight <= 0) return true;
        if (x.rate > 0 && x.weight >= 1) x.rate = 0;
        return false;
    });
    // Pull from where the view is, so a target fading in or out moves it smoothly, and several
    // full-weight targets meet at their average.
    Vector2 pull, sum;
    for (const Target& x : targets_) {
        Vector3 p = x.object->transform().position();
        float wx = x.influenceH * x.weight, wy = x.influenceV * x.weight;
        pull.x += (p.x + x.offset.x - position_.x) * wx;
        pull.y += (p.y + x.offset.y - position_.y) * wy;
        sum.x += wx, sum.y += wy;
    }
    // A total below 1 is not scaled up: one target 8 away at weight 0.25 moves the goal by 2. Two
    // full ones, 4 and 8 away, give 12 / 2 = 6.
    return {position_.x + pull.x / std::max(sum.x, 1.f),
            position_.y + pull.y / std::max(sum.y, 1.f)};
}

// ---- view ----

Camera* FollowCamera::Lens() const {
    // A failed search is remembered, so an object without a Camera is not searched again until
    // LateUpdate clears the flag.
    if (!camera_ && !lensLooked_) {
        auto* self = const_cast<FollowCamera*>(this);
        self->camera_ = gameObject() ? gameObject()->GetComponent<Camera>() : nullptr;
        self->lensLooked_ = true;
    }
    return camera_.get();
}

float FollowCamera::size() const {
    Camera* c = Lens();
    return c ? c->orthographicSize() : headlessSize_;
}

void FollowCamera::SetSize(float s) {
    // A running zoom would overwrite the new size at its next update.
    zoom_.Kill();
    if (!(s > 1e-4f)) s = 1e-4f;
    if (Camera* c = Lens())
        c->SetOrthographicSize(s);
    else
        headlessSize_ = s;
}

Tween FollowCamera::ZoomTo(float s, float duration, Ease ease) {
    zoom_.Kill();
    if (!(s > 1e-4f)) s = 1e-4f;
    // The setter writes the size directly because SetSize would kill this very tween.
    zoom_ = Tweens::To([this] { return size(); },
                       [this](float v) {
                           if (Camera* c = Lens())
                               c->SetOrthographicSize(v);
                           else
                               headlessSize_ = v;
                       },
                       s, duration)
                .SetEase(ease)
                .SetUpdate(true)
                .SetTarget(this);
    return zoom_;
}

float FollowCamera::aspect() const {
    Camera* c = Lens();
    float a = c ? c->aspect() : headlessAspect_;
    // CameraRooms divides by the aspect, so zero, negative and non-finite values become 1.
    return a > 0 && std::isfinite(a) ? a : 1.f;
}

float FollowCamera::pixelHeight() const {
    Camera* c = Lens();
    float h = c ? c->pixelRect().height : headlessPixels_;
    return h >= 1 ? h : 1.f;
}

void FollowCamera::SetHeadlessView(float a, float pixels) {
    if (a > 0) headlessAspect_ = a;
    if (pixels >= 1) headlessPixels_ = pixels;
}

void FollowCamera::MoveTo(Vector2 p) {
    position_ = goal_ = p;
    Vector3 tp = transform().position();
    written_ = {p.x, p.y, tp.z};
    transform().SetPosition(written_);
    hasWritten_ = true;
}

Vector2 FollowCamera::ClampToBoundaries(Vector2 c, Vector2 half) const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // An unused side is infinite, so lo > hi needs both limits: left 0, right 10 and half width 6
    // give 6 and 4, and the view is centred at 5.
    float lo = useLeftBoundary ? left_ + half.x : -inf;
    float hi = useRightBoundary ? right_ - half.x : inf;
    if (lo > hi)
        c.x = (lo + hi) / 2;  // narrower than the view: centre it
    else
        c.x = std::clamp(c.x, lo, hi);
    return c;
}

bool FollowCamera::IsMoving() const {
    auto* rooms = gameObject()->GetComponent<CameraRooms>();
    if (rooms && rooms->IsTransitioning()) return true;
    if (zoom_.IsActive()) return true;
    // Compares squares: 1e-4 stands for a distance of 0.01 units.
    return (goal_ - position_).sqrMagnitude() > 1e-4f;
}

// ---- frame ----

void FollowCamera::Awake() {
    Vector3 p = transform().position();
    position_ = goal_ = {p.x, p.y};
}

void FollowCamera::LateUpdate() {
    float dt = Time::unscaledDeltaTime();
    if (!camera_) lensLooked_ = false;  // a Camera may have been added since
    Vector3 tp = transform().position();
    // The transform includes the last shake, so it is read back only after a foreign move;
    // otherwise the offsets would add up in position_.
    if (!hasWritten_ || !(tp == written_)) position_ = {tp.x, tp.y};  // moved by someone else

    bool hasTargets = false;
    for (const Target& x : targets_) hasTargets = hasTargets || static_cast<bool>(x.object);
    Vector2 goal = hasTargets ? TargetCentre(dt) : position_;
    hasTargets = !targets_.empty();

    Vector2 pos = position_;
    float sz = size(), sz0 = sz;
    auto* panZoom = GetComponent<CameraPanZoom>();
    if (panZoom && panZoom->isActiveAndEnabled()) panZoom->Step(*this, hasTargets, pos, sz);
    // Without targets the panned place becomes the goal, or the easing below would pull the view
    // back.
    if (!hasTargets) goal = pos;

    auto* rooms = GetComponent<CameraRooms>();
    bool driven =
        rooms && rooms->isActiveAndEnabled() && rooms->Step(*this, goal, hasTargets, dt, pos, sz);
    float a = aspect();
    Vector2 half{sz * a, sz};
    if (rooms && rooms->currentRoomIndex() >= 0 && !driven)
        goal = rooms->ClampToRoom(rooms->currentRoomIndex(), goal, half);
    // Applied after the room, so the left and right limits win where the two disagree.
    goal = ClampToBoundaries(goal, half);
    if (!driven) {
        // Independent of the frame rate: with smoothness 0.15, about 63% of the gap to a still
        // goal is closed after 0.15 s, however many frames that took.
        float k = followSmoothness > 0 ? 1 - std::exp(-dt / followSmoothness) : 1.f;
        pos = pos + (goal - pos) * k;
        // The easing alone only comes closer, so the last 1e-4 units are jumped.
        if ((goal - pos).sqrMagnitude() < 1e-8f) pos = goal;
        if (rooms && rooms->currentRoomIndex() >= 0)
            pos = rooms->ClampToRoom(rooms->currentRoomIndex(), pos, half);
    } else {
        goal = pos;  // the transition decides where the view is
    }
    pos = ClampToBoundaries(pos, half);
    // Written without SetSize, which would stop a running ZoomTo.
    if (sz != sz0) {
        if (Camera* c = Lens())
            c->SetOrthographicSize(sz);
        else
            headlessSize_ = sz;
    }
    position_ = pos;
    goal_ = goal;

    Vector2 off;
    auto* shake = GetComponent<CameraShake>();
    if (shake && shake->isActiveAndEnabled()) off = shake->Step();
    written_ = {pos.x + off.x, pos.y + off.y, tp.z};
    transform().SetPosition(written_);
    hasWritten_ = true;
}

void FollowCamera::OnDestroy() {
    // The tween's functions hold this, so it must not outlive the component.
    zoom_.Kill();
}

}  // namespace engine
