/// The on-screen stick of the explore run: pressed, its base sits under the finger (or stays put
/// with `fixPosition`) and the knob follows the finger up to `knobDraggingDistance` away; every
/// frame its value, each axis the clamped share of that distance times `joystickSpeed`, goes to
/// the listener (the leader's movement), (0, 0) while it is not held.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "units/UnitEvent.h"

namespace engine {
class Camera;
class GameObject;
class Image;
struct PointerEventData;
}  // namespace engine

namespace vosk {

struct Character;

/// Carries the stick's value.
using JoystickEvent = UnitEvent<engine::Vector2>;

class Joystick : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::Camera> targetCamera;
    engine::Ref<engine::Image> pad;
    engine::Ref<engine::GameObject> knob;
    bool hidePad = false;
    bool fixPosition = false;
    float knobDraggingDistance = 100;
    float joystickSpeed = 0.5f;

    JoystickEvent eventListener;
    engine::Vector2 initPosition;
    bool isDragging = false;
    engine::Vector2 targetPosition;
    engine::Vector2 joystickPosition;
    engine::Vector2 joystickValue;

    /// The listener becomes the unit's stick movement alone.
    void SetEventListener(Character* player);
    void Press();
    void EndDrag();

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void Update() override;

protected:
    /// The clamped share of the drag distance, with the sign of `v` (+ for 0).
    virtual float EvaluateInputValue(float v) const;
    /// One drag step from the finger at world point `finger`.
    void DragTo(engine::Vector2 finger);

private:
    engine::Vector2 FingerWorld() const;
    engine::Routine Drag();
};

}  // namespace vosk
