/// A simpler screen marker that follows a world object in screen pixels: the battle's field
/// items and the speech bubbles. Its user sets the target; from then on it is placed at once and
/// again at the end of every frame until it is switched off. A point off screen is held a sprite
/// margin inside the edge. Main thread only.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace engine {
class Camera;
class Image;
class Transform;
}  // namespace engine

namespace vosk {

class IndicatorObject : public engine::Component {
public:
    /// Follows `target` through `cam`; a follow already running is replaced.
    void SetTarget(engine::Transform* target, engine::Camera* cam);
    /// Places the marker from a screen point (pixels).
    void CalculatePosition(engine::Vector3 screenPoint);

    void OnDisable() override;

    // --- State ----------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> targetObj;
    engine::Ref<engine::Camera> cam;
    bool tracking = true;
    /// `rate` has been computed.
    bool init = false;
    /// 1136 divided by the screen height in pixels, from the first SetTarget.
    float rate = 1;

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::Image> sprite;
    /// Margin in pixels kept when the point leaves the screen.
    engine::Vector2 spriteSize;
    /// Added to the screen point, pixels.
    engine::Vector2 offset;

private:
    engine::Routine Follow();
    void PlaceFromTarget();
    engine::Coroutine follow_;
};

}  // namespace vosk
