/// A held-item icon of the battle display (weapon, shoes, magnet): on, its frame is opaque white
/// and its mark shows; off, the frame fades to `disableAlpha` and the mark hides.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
}

namespace vosk {

class ItemStateIcon : public engine::Component {
public:
    engine::Ref<engine::Image> frameSprite;
    engine::Ref<engine::GameObject> enableObj;
    float disableAlpha = 0.5f;

    void On();
    void Off();
};

}  // namespace vosk
