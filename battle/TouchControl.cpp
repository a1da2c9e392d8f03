/*
 * Turns a pointer press into a walk order. The pointer callbacks only set or clear `isPress`;
 * Update consumes the flag, converts the screen point to a world point, sends it to the listener
 * and then plays the marker. SetEventListener decides which unit receives the point.
 */
#include "battle/TouchControl.h"

#include "battle/Effect.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "units/Character.h"
#include "units/CharacterMove.h"

namespace vosk {

void TouchControl::SetEventListener(Character* player) {
    // Cleared before the checks, so a null player or one without a mover leaves no listener, and
    // repeated calls do not stack up walkers.
    eventListener.RemoveAllListeners();
    if (!player || !player->move) return;
    engine::Ref<CharacterMove> move = player->move;
    eventListener.AddListener([move](engine::Vector3 at) {
        if (move) move->Moving(at);
    });
}

void TouchControl::OnPointerDown(engine::PointerEventData&) {
    Touch();
}

void TouchControl::OnPointerUp(engine::PointerEventData&) {
    TouchEnd();
}

void TouchControl::Update() {
    if (!isPress) return;
    // Consumed before the camera is looked up, so a held finger sends one point and a press
    // without a camera is dropped.
    isPress = false;
    engine::Camera* cam = battleCam ? battleCam.get() : engine::Camera::main();
    if (!cam) return;
    // With no finger on the screen the press came from a mouse, so its position is used.
    engine::Vector2 screen = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                             : engine::Input::mousePosition();
    engine::Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // Units stand at depth 0, so the depth from the conversion is discarded.
    world.z = 0;
    eventListener.Invoke(world);
    if (Effect* marker = touchEffect.get()) {
        marker->transform().SetPosition(world);
        marker->gameObject()->SetActive(true);
        engine::Ref<Effect> ref(marker);
        marker->Init(world, world, [ref] {
            if (ref) ref->gameObject()->SetActive(false);
        });
    }
}

ENGINE_COMPONENT(TouchControl, "TouchControl", ENGINE_FIELD(TouchControl, battleCam),
                 ENGINE_FIELD(TouchControl, touchEffect),
                 ENGINE_FIELD(TouchControl, touchEffectDuration));
ENGINE_COMPONENT(MoveClickListener, "MoveClickListener",
                 ENGINE_FIELD(MoveClickListener, battleCamera));

}  // namespace vosk
