/*
 * Turns pointer events into a button's pressed state, tint and click. Down, up, enter and exit
 * only update two flags, from which stateTint picks a colour on demand, while OnPointerClick
 * invokes onClick. Interactability is worked out afresh at each use, so a change in a canvas group
 * above needs no notice to the button.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/input/PointerEventData.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ComponentKinds.h"

namespace engine {

ENGINE_COMPONENT(Button, "Button",
                 ENGINE_PROPERTY(Button, "interactable", interactable, SetInteractable),
                 ::engine::MakeField("targetGraphic", &Button::targetGraphicRef),
                 ENGINE_PROPERTY(Button, "normalColor", normalColor, SetNormalColor),
                 ENGINE_PROPERTY(Button, "pressedColor", pressedColor, SetPressedColor),
                 ENGINE_PROPERTY(Button, "disabledColor", disabledColor, SetDisabledColor));

bool Button::IsInteractable() const {
    return interactable_ && CanvasGroup::InteractableOf(gameObject());
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = targetGraphicRef.get()) return g;
    // The drawing asks for every button's every frame: a kind bit, not a cast per component.
    return kinds::Find<Graphic>(gameObject());
}

// Dragging off a held button shows the normal colour, and dragging back shows pressed again, since
// pressed_ lasts until release.
Color Button::stateTint() const {
    if (!IsInteractable()) return disabledColor_;
    return pressed_ && pointerInside_ ? pressedColor_ : normalColor_;
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    pointerInside_ = true;
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}

void Button::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    // Checked again because the button may have been disabled or blocked since the press.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// Without this, a button disabled while held would come back still tinted as pressed.
void Button::OnDisable() {
    pressed_ = false;
    pointerInside_ = false;
}

}  // namespace engine
