/// A UI2DSpriteAnimation for screen images whose frames differ in size: with `pixelPerfect` each
/// frame puts the image's pivot at the frame's own pivot and its anchored position at
/// `defaultPosition` before taking the frame's size, so uneven frames stay anchored.
#pragma once
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/Math.h"

namespace engine {
class RectTransform;
}

namespace vosk {

class Sprite2DAnimation : public UI2DSpriteAnimation {
public:
    /// The image's rect transform; the image's own when not set.
    engine::Ref<engine::RectTransform> rt;
    engine::Vector3 defaultPosition;

protected:
    void FitImage(engine::Image& image, const engine::Sprite& frame) override;
};

}  // namespace vosk
