/*
 * Keeps a UI marker over a scene object by turning the object's world position into screen pixels
 * and then into centred local units. SetTarget stores the target and camera and restarts the
 * Follow loop, which places the marker once per frame until tracking is cleared.
 */
#include "ui/IndicatorObject.h"

#include "platform/core/ComponentType.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "ui/Indicator.h"

namespace vosk {

void IndicatorObject::SetTarget(engine::Transform* target, engine::Camera* camera) {
    if (!init) {
        // Set on the first call only: 1136 local units span the screen height, so 2272 pixels give
        // 0.5.
        rate = 1136.f / static_cast<float>(engine::Screen::height());
        init = true;
    }
    targetObj = target ? target->gameObject() : nullptr;
    cam = camera;
    // Without this stop, an earlier loop would keep running beside the new one, as both share the
    // tracking flag.
    StopCoroutine(follow_);
    follow_ = StartCoroutine(Follow());
}

engine::Routine IndicatorObject::Follow() {
    tracking = true;
    while (tracking) {
        PlaceFromTarget();
        co_await engine::WaitForEndOfFrame();
    }
}

void IndicatorObject::PlaceFromTarget() {
    // A target destroyed meanwhile leaves the marker where it was.
    if (engine::GameObject* target = targetObj.get())
        CalculatePosition(Indicator::ScreenPoint(target->transform().position(), cam.get()));
}

void IndicatorObject::CalculatePosition(engine::Vector3 s) {
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    engine::Vector2 a{s.x + offset.x, s.y + offset.y};
    // Only a point beyond an edge is moved, to spriteSize inside it: with width 1000 and
    // spriteSize.x 40, 1010 becomes 960 and -5 becomes 40, but 990 stays.
    float x = a.x > width ? width - spriteSize.x : a.x < 0 ? spriteSize.x : a.x;
    float y = a.y > height ? height - spriteSize.y : a.y < 0 ? spriteSize.y : a.y;
    transform().SetLocalPosition({(x - width * 0.5f) * rate, (y - height * 0.5f) * rate, 0});
    if (engine::Image* image = sprite.get()) image->transform().SetLocalRotation(0);
}

void IndicatorObject::OnDisable() {
    // Follow sets this flag again when it starts, so a later SetTarget resumes tracking.
    tracking = false;
    follow_ = {};
}

ENGINE_COMPONENT(IndicatorObject, "IndicatorObject", ENGINE_FIELD(IndicatorObject, sprite),
                 ENGINE_FIELD(IndicatorObject, spriteSize), ENGINE_FIELD(IndicatorObject, offset));

}  // namespace vosk
