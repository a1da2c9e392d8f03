/// A clickable UI element: a click (press and release over it) invokes `onClick` while the
/// button and its canvas groups are interactable. The target graphic is tinted for the
/// normal, pressed and disabled states.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Button : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    /// Interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    /// The graphic tinted by state; the object's own graphic when unset.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphicRef = g; }
    Color normalColor() const { return normalColor_; }
    void SetNormalColor(Color c) { normalColor_ = c; }
    Color pressedColor() const { return pressedColor_; }
    void SetPressedColor(Color c) { pressedColor_ = c; }
    Color disabledColor() const { return disabledColor_; }
    void SetDisabledColor(Color c) { disabledColor_ = c; }

    Event<> onClick;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnDisable() override;
    /// Colour tint of the state (multiplied with the graphic's colour when drawn).
    Color stateTint() const;

    Ref<Graphic> targetGraphicRef;  // template field "targetGraphic"

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool pointerInside_ = false;
    Color normalColor_ = Color::white();
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace engine
