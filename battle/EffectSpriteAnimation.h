/// An effect that plays the frame animation on its object: it completes `duration` seconds of
/// game time after its start when the animation loops or `duration` is above 0, otherwise at the
/// end of the first frame in which the one-shot animation no longer plays. Without an animation
/// it plays nothing and completes after the base's time-out.
#pragma once
#include "battle/Effect.h"
#include "platform/core/Object.h"

namespace vosk {

class UI2DSpriteAnimation;

class EffectSpriteAnimation : public Effect {
public:
    /// Seconds until completion (setting); see above.
    float duration = 0;
    /// Found on the object at the first start and kept.
    engine::Ref<UI2DSpriteAnimation> anim;

protected:
    void StartAnimation() override;
    bool CompletesByItself() const override;

private:
    engine::Routine WaitDuration(unsigned generation);
    engine::Routine WaitAnimationEnd(unsigned generation);

    bool lookedUp_ = false;
    bool waiting_ = false;
    engine::Coroutine wait_;
};

}  // namespace vosk
