/*
 * Each start rewinds and plays the animation, then arms one of two waits whose end calls
 * CompleteIf with the number of that start. The waiting_ flag carries the result to
 * CompletesByItself: it is set once a wait is due, and while it is false the effect has nothing of
 * its own here to finish it.
 */
#include "battle/EffectSpriteAnimation.h"

#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

void EffectSpriteAnimation::StartAnimation() {
    Effect::StartAnimation();
    waiting_ = false;
    if (!lookedUp_) {
        if (!anim) anim = GetComponent<UI2DSpriteAnimation>();
        lookedUp_ = true;
    }
    if (!anim) return;
    anim->ResetToBeginning();
    anim->Play();
    // A wait left from an earlier start would be ignored by CompleteIf, but on ending it would
    // also clear wait_, and the handle of the newer wait would be lost.
    if (wait_) StopCoroutine(wait_);
    wait_ = {};
    if (!gameObject()->activeInHierarchy()) return;
    waiting_ = true;
    // A looping animation does not stop playing, so waiting for its end would not finish; with
    // `duration` 0 it takes a timed wait of zero seconds.
    if (anim->loop || duration > 0)
        wait_ = StartCoroutine(WaitDuration(generation()));
    else
        wait_ = StartCoroutine(WaitAnimationEnd(generation()));
}

bool EffectSpriteAnimation::CompletesByItself() const {
    return waiting_ || Effect::CompletesByItself();
}

engine::Routine EffectSpriteAnimation::WaitDuration(unsigned generation) {
    co_await engine::WaitForSeconds(duration);
    wait_ = {};
    CompleteIf(generation);
}

engine::Routine EffectSpriteAnimation::WaitAnimationEnd(unsigned generation) {
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        if (!anim || !anim->isPlaying()) break;
    }
    wait_ = {};
    CompleteIf(generation);
}

ENGINE_COMPONENT_BASE(EffectSpriteAnimation, "EffectSpriteAnimation", "Effect",
                      ENGINE_FIELD(EffectSpriteAnimation, duration),
                      ENGINE_FIELD(EffectSpriteAnimation, anim));

}  // namespace vosk
