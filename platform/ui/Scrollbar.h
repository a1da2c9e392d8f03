/// A scrollbar: `value` 0..1 (optionally in `numberOfSteps` steps), a handle covering `size`
/// of the track, dragged or set from code; `onValueChanged` fires when the value changes.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace engine {

class RectTransform;

enum class ScrollbarDirection {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3
};
ENGINE_ENUM_NAMES(ScrollbarDirection, {{ScrollbarDirection::LeftToRight, "LeftToRight"},
                                       {ScrollbarDirection::RightToLeft, "RightToLeft"},
                                       {ScrollbarDirection::BottomToTop, "BottomToTop"},
                                       {ScrollbarDirection::TopToBottom, "TopToBottom"}})

class Scrollbar : public Component {
public:
    float value() const { return value_; }
    /// Clamps to 0..1, snaps to the steps, notifies when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void SetSize(float s);
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int n);
    ScrollbarDirection direction() const { return direction_; }
    void SetDirection(ScrollbarDirection d) {
        direction_ = d;
        UpdateHandle();
    }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }

    Event<float> onValueChanged;

    void Awake() override { UpdateHandle(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    /// Places the handle's anchors for value and size.
    void UpdateHandle();

    Ref<RectTransform> handleRect;  // template field "handleRect"

private:
    float Snap(float v) const;
    void SetFromPointer(PointerEventData& e);
    float value_ = 0;
    float size_ = 0.2f;
    int steps_ = 0;
    ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
    bool interactable_ = true;
    Vector2 grabOffset_;
};

}  // namespace engine
