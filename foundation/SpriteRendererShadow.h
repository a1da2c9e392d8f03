/// A dark copy of a sprite for the explore darkness: the sprite itself shows only inside sprite
/// masks (the light), the copy, a child named "shadow", only outside them. The copy follows the
/// sprite's picture, sorting order and flips every frame; while an explore runs it is drawn in
/// the grey of `shadowColor`.
#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class SpriteRendererShadow : public engine::Component {
public:
    /// The object's own renderer when not set.
    engine::Ref<engine::SpriteRenderer> targetSprite;
    /// The renderer of the child "shadow" when not set; made when there is none.
    engine::Ref<engine::SpriteRenderer> shadowSprite;
    /// Grey level of the copy.
    float shadowColor = 0.1f;

    void Awake() override;
    void Update() override;

    /// Whether an explore runs (the game installs it; without it none does). Returns the one
    /// it replaced.
    using ExploreCheck = std::function<bool()>;
    static ExploreCheck SetExploreCheck(ExploreCheck check);
    static bool ExploreRuns();
};

}  // namespace vosk
