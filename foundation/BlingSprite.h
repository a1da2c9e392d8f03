/// An endless colour pulse on the object's sprite renderer: to `color1` over `duration`, then to
/// `color2`, and again, starting when enabled and before the first frame. Disabling stops it
/// with one last tween back to `color1`.
#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tween.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class BlingSprite : public engine::Component {
public:
    float duration = 0;
    engine::Color color1 = engine::Color::white();
    engine::Color color2 = engine::Color::white();
    engine::Ease ease = engine::Ease::Unset;
    /// The object's own when not set.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Tween tweener;

    ~BlingSprite() override;

    void OnEnable() override { Pulse(); }
    void Start() override { Pulse(); }
    void OnDisable() override;

private:
    void Pulse();
    void Leg(bool toFirst);
    void Stop();
    uint32_t generation_ = 0;
};

}  // namespace vosk
