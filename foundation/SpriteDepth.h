/// Keeps its sprite renderer's sorting order at the depth of its world height every frame, as the
/// nearest SpriteDepthOrder at or above it maps heights to depths.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class SpriteDepthOrder;

class SpriteDepth : public engine::Component {
public:
    /// Looked up before the first frame when not set.
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<SpriteDepthOrder> order;

    void Start() override;
    void Update() override;
};

}  // namespace vosk
