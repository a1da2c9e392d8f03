/*
 * Turns a held finger into a stick value. Press fixes the centre in `initPosition` and starts
 * Drag, which samples the finger at the end of each frame while `isDragging` holds. DragTo works
 * out the offset, the value and the knob's place from that centre, and Update passes on whatever
 * value stands, so a sample reaches the listener with the next Update.
 */
#include "battle/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "units/Character.h"
#include "units/CharacterMove.h"

namespace vosk {

void Joystick::SetEventListener(Character* player) {
    // Cleared before the check, so passing null or a unit without movement leaves the stick with
    // no listener.
    eventListener.RemoveAllListeners();
    if (!player || !player->move) return;
    engine::Ref<CharacterMove> move = player->move;
    eventListener.AddListener([move](engine::Vector2 v) {
        if (move) move->SetSpeed(v);
    });
}

engine::Vector2 Joystick::FingerWorld() const {
    engine::Vector2 screen = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                             : engine::Input::mousePosition();
    // Without a camera of its own the stick lies on an overlay canvas, whose world is the
    // screen's pixels.
    engine::Camera* cam = targetCamera.get();
    if (!cam) return screen;
    engine::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y};
}

void Joystick::Press() {
    isDragging = true;
    engine::GameObject* base = pad ? pad->gameObject() : nullptr;
    // A fixed pad is its own centre, so a press off its middle already pushes the knob. Without a
    // pad the finger's point is the centre, whatever `fixPosition` says.
    if (fixPosition && base) {
        engine::Vector3 at = base->transform().position();
        initPosition = {at.x, at.y};
    } else {
        initPosition = FingerWorld();
        if (base) base->transform().SetPosition({initPosition.x, initPosition.y, 0});
    }
    if (base) base->SetActive(true);
    StartCoroutine(Drag());
}

engine::Routine Joystick::Drag() {
    while (isDragging) {
        co_await engine::WaitForEndOfFrame();
        // The finger may lift during the wait. Without this second check one more DragTo would
        // overwrite the zero set by EndDrag, and Update would keep sending it.
        if (!isDragging) break;
        DragTo(FingerWorld());
    }
}

void Joystick::DragTo(engine::Vector2 finger) {
    engine::Vector2 offset = finger - initPosition;
    float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Scaling both axes alike keeps the direction: with a limit of 100, an offset of (300, 400) is
    // 500 long and becomes (60, 80), which at speed 0.5 gives the value (0.3, 0.4).
    if (length > knobDraggingDistance && length > 0)
        offset = offset * (knobDraggingDistance / length);
    targetPosition = offset;
    joystickValue = {EvaluateInputValue(offset.x) * joystickSpeed,
                     EvaluateInputValue(offset.y) * joystickSpeed};
    joystickPosition = initPosition + offset;
    if (engine::GameObject* k = knob.get())
        k->transform().SetPosition({joystickPosition.x, joystickPosition.y, 0});
}

void Joystick::EndDrag() {
    isDragging = false;
    joystickPosition = initPosition;
    if (engine::GameObject* k = knob.get())
        k->transform().SetPosition({initPosition.x, initPosition.y, 0});
    joystickValue = {0, 0};
    if (hidePad && pad) pad->gameObject()->SetActive(false);
}

float Joystick::EvaluateInputValue(float v) const {
    // A drag distance of 0 or less gives the full share of 1 instead of a division by zero.
    float share =
        knobDraggingDistance > 0 ? std::clamp(std::abs(v) / knobDraggingDistance, 0.f, 1.f) : 1.f;
    return v < 0 ? -share : share;
}

void Joystick::OnPointerDown(engine::PointerEventData&) {
    Press();
}

void Joystick::OnPointerUp(engine::PointerEventData&) {
    EndDrag();
}

void Joystick::Update() {
    // Sent while released too, so the listener gets the zero from EndDrag without a separate
    // release event.
    eventListener.Invoke(joystickValue);
}

ENGINE_COMPONENT(Joystick, "Joystick", ENGINE_FIELD(Joystick, targetCamera),
                 ENGINE_FIELD(Joystick, pad), ENGINE_FIELD(Joystick, knob),
                 ENGINE_FIELD(Joystick, hidePad), ENGINE_FIELD(Joystick, fixPosition),
                 ENGINE_FIELD(Joystick, knobDraggingDistance),
                 ENGINE_FIELD(Joystick, joystickSpeed));

}  // namespace vosk
