/// The effect of a hit: blood pieces, a hit sprite and a flash over the hit unit's sprite.
/// STAND-IN: keeps the colour and the unit sprite it is given and completes at once, as every
/// effect does for now (until the effect rules are built).
#pragma once
#include "battle/Effect.h"
#include "platform/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class HitEffect : public Effect {
public:
    /// Red, green and blue of the effect's colours; their alphas stay.
    virtual void SetColor(engine::Color color);
    /// The unit sprite the flash follows and copies.
    virtual void SetHitSprite(engine::SpriteRenderer* hitSprite);

    engine::Color color = engine::Color::white();
    engine::Ref<engine::SpriteRenderer> hitSprite;
};

}  // namespace vosk
