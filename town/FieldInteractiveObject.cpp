/*
 * Tells a tap from a drag: pointer-down records the pointer and its position, leaving the object
 * cancels the press, and pointer-up checks both records before it plays a sound and fires the
 * click.
 */
#include "town/FieldInteractiveObject.h"

#include "foundation/SoundManager.h"
#include "platform/core/ComponentType.h"
#include "platform/input/PointerEventData.h"

namespace vosk {

void FieldInteractiveObject::OnPointerDown(engine::PointerEventData& e) {
    isDown = true;
    downPointer_ = e.pointerId;
    downPosition = e.position;
    pressEvent.Invoke();
}

void FieldInteractiveObject::OnPointerExit(engine::PointerEventData&) {
    isDown = false;
}

void FieldInteractiveObject::OnPointerUp(engine::PointerEventData& e) {
    // Only the pointer that went down here can tap, and only once.
    bool mine = isDown && e.pointerId == downPointer_;
    // Cleared before the pointer is compared, so another pointer's up also ends the press.
    isDown = false;
    if (!mine) return;
    engine::Vector2 d = e.position - downPosition;
    // Squares are compared to save a root. A move of (60, 80) gives 10000, exactly the limit, and
    // still taps.
    if (d.x * d.x + d.y * d.y > dragDistance * dragDistance) return;
    if (clickEvent.listenerCount() == 0) return;
    if (clickSoundPath.empty())
        SoundManager::Instance()->PlayClick();
    else
        SoundManager::Instance()->PlayEffect(gameObject(), clickSoundPath, 1, false);
    clickEvent.Invoke();
}

ENGINE_COMPONENT(FieldInteractiveObject, "FieldInteractiveObject",
                 ENGINE_FIELD(FieldInteractiveObject, clickSoundPath));

}  // namespace vosk
