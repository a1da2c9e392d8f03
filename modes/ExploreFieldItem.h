/// The picture that pops up over a taken check point (what it held, or an empty box) and hides
/// itself when its pop-up effect ends.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class ObjectTweener;

class ExploreFieldItem : public engine::Component {
public:
    /// Binds the end of the pop-up effect to EffectComplete.
    void Awake() override;
    void SetSprite(engine::SpritePtr sprite);
    /// The pop-up effect has ended: the picture goes.
    void EffectComplete();

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::SpriteRenderer> itemSprite;
    /// The pop-up effect; without one the picture stays.
    engine::Ref<ObjectTweener> effect;
};

}  // namespace vosk
