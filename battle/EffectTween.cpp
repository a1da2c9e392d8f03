/*
 * Turns tweenData into tweens on the effect's transform or sprite. A positional start first shifts
 * the start and end values, the base's start then leads to StartAnimation, and the last tween of
 * that start calls back through CompleteFor. CompleteAnimation puts the template's values back
 * before the base runs the owner's action.
 */
#include "battle/EffectTween.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/motion/TweenSystem.h"
#include "platform/motion/Tweens.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {

void EffectTween::Init(engine::Vector3 initPosition, engine::Vector3 finishPosition,
                       EffectCompleteAction action) {
    // A start before the last one completed: its offsets go first.
    RestoreValues();
    // Saved only after RestoreValues, so these are the template's own values. With a template end
    // x of 1, a start at 5 gives 6; a restart at 7 before completion goes back to 1 and gives 8,
    // not 13.
    defaultInitValue = tweenData.initValue;
    defaultFinishValue = tweenData.finishValue;
    tweenData.initValue = tweenData.initValue + initPosition;
    tweenData.finishValue = tweenData.finishValue + finishPosition;
    offset_ = true;
    Effect::Init(initPosition, finishPosition, std::move(action));
}

void EffectTween::BeginStart() {
    Effect::BeginStart();
    // A fade targets the sprite and not the transform. Left running, the fade of an earlier start
    // would keep writing the alpha against the new one.
    if (sprite) engine::Tweens::Kill(sprite.get());
}

void EffectTween::OnDestroy() {
    Effect::OnDestroy();
    // The fade may be another object's sprite: its tween calls back here too.
    if (sprite && engine::TweenSystem::Get()) engine::Tweens::Kill(sprite.get());
}

void EffectTween::RestoreValues() {
    if (!offset_) return;
    tweenData.initValue = defaultInitValue;
    tweenData.finishValue = defaultFinishValue;
    offset_ = false;
}

void EffectTween::StartAnimation() {
    Effect::StartAnimation();
    tweening_ = false;
    if (!lookedUp_) {
        if (!sprite) sprite = GetComponent<engine::SpriteRenderer>();
        lookedUp_ = true;
    }
    const TweenData d = tweenData;
    const auto done = CompleteFor(generation());
    engine::Transform& tr = transform();
    switch (d.type) {
        case TweenType::FADE_IN:
        case TweenType::FADE_OUT: {
            // Leaves tweening_ false, so CompletesByItself answers false and the time-out ends the
            // effect.
            if (!sprite) return;
            const bool in = d.type == TweenType::FADE_IN;
            // Sets the whole colour, so a tint on the sprite is replaced by white.
            sprite->SetColor(engine::Color{1, 1, 1, in ? 0.f : 1.f});
            engine::Tweens::Fade(sprite.get(), in ? 1.f : 0.f, d.initDuration)
                .SetEase(d.initEase)
                .OnComplete(done);
            break;
        }
        case TweenType::SIZE:
            tr.SetLocalScale(d.initValue);
            engine::Tweens::Scale(tr, d.finishValue, d.initDuration)
                .SetEase(d.initEase)
                .OnComplete(done);
            break;
        case TweenType::MOVE:
            tr.SetLocalPosition(d.initValue);
            engine::Tweens::LocalMove(tr, d.finishValue, d.initDuration)
                .SetEase(d.initEase)
                .OnComplete(done);
            break;
        case TweenType::JUMP: {
            tr.SetLocalPosition(d.initValue);
            // X crosses in one even tween while Y rises and falls in two. With durations 0.2 and
            // 0.3, X takes 0.5 seconds and both reach the end together. Z stays at the start
            // value, and only the Y sequence reports completion.
            engine::Tweens::LocalMoveX(tr, d.finishValue.x, d.initDuration + d.finishDuration)
                .SetEase(engine::Ease::Linear);
            engine::Sequence up = engine::Tweens::NewSequence();
            up.Append(engine::Tweens::LocalMoveY(tr, d.targetValue.y, d.initDuration)
                          .SetEase(d.initEase));
            up.Append(engine::Tweens::LocalMoveY(tr, d.finishValue.y, d.finishDuration)
                          .SetEase(d.finishEase));
            up.AppendCallback(done);
            // The callback holds the effect by plain pointer, so the sequence is tied to the
            // effect's object and must not outlive it.
            up.SetTarget(gameObject());
            break;
        }
        default:
            return;
    }
    tweening_ = true;
}

bool EffectTween::CompletesByItself() const {
    return tweening_ || Effect::CompletesByItself();
}

void EffectTween::CompleteAnimation() {
    // Goes before the base, whose action may start the effect again without positions; that start
    // reads tweenData as it stands and would inherit the old offsets.
    RestoreValues();
    Effect::CompleteAnimation();
}

ENGINE_COMPONENT_BASE(EffectTween, "EffectTween", "Effect", ENGINE_FIELD(EffectTween, sprite));

}  // namespace vosk
