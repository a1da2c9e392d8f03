/// Copies a followed sprite at the end of every frame while its object is active: the picture,
/// the sorting order plus 1 and the horizontal flip (as BlingGreyscale, after everything else
/// of the frame has moved).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class SpriteRendererSyncer : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::SpriteRenderer> syncSprite;

    /// Follows `renderer` from now on (the copy starts again).
    void SetSyncSprite(engine::SpriteRenderer* renderer);
    void OnEnable() override;
    void OnDisable() override;

private:
    void Restart();
    engine::Routine Copy();
    engine::Coroutine routine_;
};

}  // namespace vosk
