/// An overlay that copies a followed sprite every frame: its picture, its sorting order plus 1
/// (so it draws just above) and its horizontal flip.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class BlingGreyscale : public engine::Component {
public:
    /// The overlay, and the sprite it follows.
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::SpriteRenderer> syncSprite;

    void SetSyncSprite(engine::SpriteRenderer* renderer) { syncSprite = renderer; }
    void Update() override;
};

}  // namespace vosk
