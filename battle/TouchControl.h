/// Tap-to-move on the battlefield: a press on the touch area sends the world point under the
/// finger to the listener and shows the tap marker there, once per press.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "units/UnitEvent.h"

namespace engine {
class Camera;
struct PointerEventData;
}  // namespace engine

namespace vosk {

struct Character;
class Effect;

/// Carries a world point.
using TouchEvent = UnitEvent<engine::Vector3>;

class TouchControl : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::Camera> battleCam;
    /// The tap marker; none for no marker.
    engine::Ref<Effect> touchEffect;
    /// Not read.
    float touchEffectDuration = 0;

    TouchEvent eventListener;
    bool isPress = false;

    void Touch() { isPress = true; }
    void TouchEnd() { isPress = false; }
    void Click() {}
    /// The listener becomes the unit's walk to a point alone.
    void SetEventListener(Character* player);

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void Update() override;
};

/// A camera setting with no behaviour.
class MoveClickListener : public engine::Component {
public:
    engine::Ref<engine::Camera> battleCamera;
    void ClickMap() {}
};

}  // namespace vosk
