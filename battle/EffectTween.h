/// An effect that tweens its own object by `tweenData`: FADE_IN and FADE_OUT the alpha of its
/// sprite, SIZE the local scale from `initValue` to `finishValue`, MOVE the local position from
/// `initValue` to `finishValue`, JUMP an arc from `initValue` over the peak height
/// `targetValue.y` to `finishValue`. A positional start adds the caller's points to the start
/// and end values (a pickup's arc from its drop point to its landing point) and completion
/// restores the template's values, so a reused effect never accumulates offsets, also when it
/// is started again before it completed. A fade without a sprite and NONE play nothing and
/// complete after the base's time-out.
#pragma once
#include "battle/Effect.h"
#include "platform/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class EffectTween : public Effect {
public:
    /// Found on the object at the first start and kept (may be absent).
    engine::Ref<engine::SpriteRenderer> sprite;
    /// The template's start and end values, saved at each positional start.
    engine::Vector3 defaultInitValue;
    engine::Vector3 defaultFinishValue;

    /// Adds `initPosition` to the start value and `finishPosition` to the end value, then
    /// starts as the base does.
    void Init(engine::Vector3 initPosition, engine::Vector3 finishPosition,
              EffectCompleteAction action) override;
    using Effect::Init;

protected:
    void StartAnimation() override;
    void CompleteAnimation() override;
    bool CompletesByItself() const override;
    void BeginStart() override;
    void OnDestroy() override;

private:
    void RestoreValues();

    bool lookedUp_ = false;
    bool tweening_ = false;
    /// The offsets of a positional start are in the values.
    bool offset_ = false;
};

}  // namespace vosk
