/// The effect of a hit: blood pieces, a hit animation and a flash over the hit unit's sprite
/// that blinks through `frameColors`. It completes once all three have finished; without
/// bloods, hit animation and colours that is at once, inside its start.
#pragma once
#include <vector>

#include "battle/Effect.h"
#include "platform/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class BlingGreyscale;
class EffectSpriteAnimation;

class HitEffect : public Effect {
public:
    // --- Settings ---------------------------------------------------------------------------
    std::vector<engine::Ref<EffectSpriteAnimation>> bloods;
    engine::Ref<EffectSpriteAnimation> hitEffect;
    /// The overlay that copies the hit unit's sprite.
    engine::Ref<BlingGreyscale> blingEffect;
    /// The renderer whose colour blinks.
    engine::Ref<engine::SpriteRenderer> blingSprite;
    /// Seconds each blink colour stays.
    float framePerSecond = 0.05f;
    std::vector<engine::Color> frameColors;

    // --- State ------------------------------------------------------------------------------
    int completeBloodCount = 0;
    bool completeBlood = false;
    bool completeHitEffect = false;
    bool completeBlingEffect = false;

    /// Red, green and blue of every blink colour; their alphas stay.
    virtual void SetColor(engine::Color color);
    /// The unit sprite the flash follows and copies.
    virtual void SetHitSprite(engine::SpriteRenderer* hitSprite);

    void Init(engine::Vector3 initPos, engine::Vector3 finishPos,
              EffectCompleteAction action) override;
    using Effect::Init;

protected:
    /// The base completion, once all three parts are done.
    void CompleteAnimation() override;
    /// Its parts finish (or time out) by themselves.
    bool CompletesByItself() const override { return true; }
    /// Also takes from the parts the completions of the earlier start, so a part reports only
    /// into the start that armed it.
    void BeginStart() override;

private:
    engine::Routine Blink(unsigned generation);
    /// The bloods the current start waits for.
    int bloodTotal_ = 0;
};

}  // namespace vosk
