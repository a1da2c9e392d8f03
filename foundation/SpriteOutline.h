/// An outline around the object's sprite, drawn by the renderer's outline inputs ("_Outline",
/// "_OutlineColor", "_OutlineSize") in its property block: on while enabled, off when disabled.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class SpriteOutline : public engine::Component {
public:
    engine::Color color = engine::Color::white();
    /// Pixels, kept within 0..kMaxOutlineSize.
    int outlineSize = 1;
    static constexpr int kMaxOutlineSize = 16;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void UpdateOutline(bool outline);
};

}  // namespace vosk
