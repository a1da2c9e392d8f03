/*
 * Moves and animates one town figure. Update does two separate jobs each frame: the patrol, which
 * alternates resting with walking to a goal from PickGoal, and the frame player, which steps
 * through the list Play chose last. The start and stop calls set flags and pick an animation; the
 * flags then steer Update. Awake loads the frame lists that Play points into. Position changes are
 * followed by ApplyDepth so the sorting order keeps up.
 */
#include "town/TownFigure.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "town/TownRandom.h"

namespace vosk {

void TownFigure::Awake() {
    if (!body) body = GetComponent<engine::SpriteRenderer>();
    // Without a path the three lists stay empty; Update then plays no frames but can still move
    // the figure.
    if (path.empty()) return;
    const std::string folder = "Graphics/Unit/" + path + "/";
    idle_ = engine::Sprite::LoadFrames(folder + "idle");
    walk_ = engine::Sprite::LoadFrames(folder + "walk");
    work_ = engine::Sprite::LoadFrames(folder + "work");
    Play(Anim::Idle);
}

void TownFigure::OnEnable() {
    // A figure taken again from its pool stands ready.
    dead_ = false;
    ApplyDepth();
}

void TownFigure::StartPatrol(engine::Rect area) {
    area_ = area;
    patrolling_ = true;
    working_ = false;
    walking_ = false;
    // The first rest may be as short as 0, while later ones begin at restMin, so figures started
    // together do not set off together.
    rest_ = TownRandom::Range(0, restMax);
    Play(Anim::Idle);
}

void TownFigure::StopPatrol() {
    patrolling_ = false;
    walking_ = false;
    if (!working_) Play(Anim::Idle);
}

void TownFigure::StartWork() {
    working_ = true;
    walking_ = false;
    Play(work_.empty() ? Anim::Idle : Anim::Work);
}

void TownFigure::StopWork() {
    // patrolling_ survives StartWork and StopWork, so a figure that was patrolling goes on with
    // its rest countdown in the next Update.
    working_ = false;
    Play(Anim::Idle);
}

void TownFigure::SetDepth(int order) {
    fixedDepth_ = order;
    ApplyDepth();
}

void TownFigure::MoveTo(engine::Vector3 position) {
    transform().SetPosition(position);
    ApplyDepth();
}

void TownFigure::Die() {
    if (dead_) return;
    dead_ = true;
    patrolling_ = walking_ = working_ = false;
    // Forget the listener before calling it: it may hand the figure to someone else.
    DeadListener listener = std::move(deadComplete_);
    deadComplete_ = nullptr;
    if (listener) listener(this);
}

void TownFigure::Update() {
    float dt = engine::Time::deltaTime();
    if (patrolling_ && !working_) {
        if (walking_) {
            engine::Vector3 at = transform().position();
            engine::Vector3 to{goal_.x - at.x, goal_.y - at.y, 0};
            float dist = std::sqrt(to.x * to.x + to.y * to.y);
            float step = speed * dt;
            // Lands exactly on a goal within reach: at speed 0.5 and dt 0.02 the step is 0.01, so
            // 0.008 left ends the walk. The second test also keeps the divisions below away from a
            // zero distance.
            if (dist <= step || dist <= 1e-4f) {
                transform().SetPosition({goal_.x, goal_.y, at.z});
                walking_ = false;
                rest_ = TownRandom::Range(restMin, restMax);
                Play(Anim::Idle);
            } else {
                transform().SetPosition(
                    {at.x + to.x / dist * step, at.y + to.y / dist * step, at.z});
            }
            ApplyDepth();
        } else if ((rest_ -= dt) <= 0) {
            PickGoal();
        }
    }
    if (frames_ && !frames_->empty() && body && frameRate > 0) {
        frameTime_ += dt;
        float per = 1 / frameRate;
        if (frameTime_ >= per) {
            // Drops whole periods and keeps the remainder: at 8 frames a second a 0.3 s hitch
            // leaves 0.05 s, and the animation moves on by one frame.
            frameTime_ -= per * std::floor(frameTime_ / per);
            frame_ = (frame_ + 1) % static_cast<int>(frames_->size());
            body->SetSprite((*frames_)[static_cast<size_t>(frame_)]);
        }
    }
}

void TownFigure::PickGoal() {
    goal_ = TownRandom::PointIn(area_);
    walking_ = true;
    if (body) body->SetFlipX(goal_.x < transform().position().x);
    Play(Anim::Walk);
}

void TownFigure::Play(Anim anim) {
    const std::vector<engine::SpritePtr>* frames = anim == Anim::Walk   ? &walk_
                                                   : anim == Anim::Work ? &work_
                                                                        : &idle_;
    if (frames->empty()) frames = &idle_;
    // Asking again for what is already playing must not restart it from the first frame.
    if (frames == frames_ && anim == anim_) return;
    anim_ = anim;
    frames_ = frames;
    frame_ = 0;
    frameTime_ = 0;
    if (body && !frames_->empty()) body->SetSprite(frames_->front());
}

void TownFigure::ApplyDepth() {
    if (!body) return;
    // At height 1.25 the automatic order is -125, at 0.5 it is -50, so the lower figure is drawn
    // in front.
    body->SetSortingOrder(
        fixedDepth_ != 0 ? fixedDepth_
                         : static_cast<int>(std::lround(transform().position().y * kDepthPerUnit)));
}

ENGINE_COMPONENT(TownFigure, "TownFigure", ENGINE_FIELD(TownFigure, path),
                 ENGINE_FIELD(TownFigure, body), ENGINE_FIELD(TownFigure, speed),
                 ENGINE_FIELD(TownFigure, restMin), ENGINE_FIELD(TownFigure, restMax),
                 ENGINE_FIELD(TownFigure, frameRate));

}  // namespace vosk
