/*
 * Holds a value from 0 to 1 and shows it by setting the anchors of a handle. Pointer presses and
 * drags are turned into a value along the bar's axis and go through SetValue, which snaps, moves
 * the handle and notifies. The other setters move the handle without raising the event.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/PointerEventData.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Scrollbar, "Scrollbar",
                 ENGINE_PROPERTY(Scrollbar, "value", value, SetValueWithoutNotify),
                 ENGINE_PROPERTY(Scrollbar, "size", size, SetSize),
                 ENGINE_PROPERTY(Scrollbar, "numberOfSteps", numberOfSteps, SetNumberOfSteps),
                 ENGINE_PROPERTY(Scrollbar, "direction", direction, SetDirection),
                 ENGINE_PROPERTY(Scrollbar, "interactable", interactable, SetInteractable),
                 ::engine::MakeField("handleRect", &Scrollbar::handleRect));

float Scrollbar::Snap(float v) const {
    v = std::clamp(v, 0.f, 1.f);
    // With 5 steps the allowed values are 0, 0.25, 0.5, 0.75 and 1: 0.6 times 4 is 2.4, rounds to
    // 2 and gives 0.5. Step counts of 0 and 1 leave the value smooth.
    if (steps_ > 1) v = std::round(v * (steps_ - 1)) / (steps_ - 1);
    return v;
}

void Scrollbar::SetValue(float v) {
    float s = Snap(v);
    // Compares after snapping, so a drag within one step raises no event.
    if (s == value_) return;
    value_ = s;
    UpdateHandle();
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = Snap(v);
    UpdateHandle();
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.f, 1.f);
    UpdateHandle();
}

void Scrollbar::SetNumberOfSteps(int n) {
    steps_ = n < 0 ? 0 : n;
    // Moves the present value onto the new grid, without an event.
    value_ = Snap(value_);
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    RectTransform* h = handleRect.get();
    if (!h || !gameObject()) return;
    int axis = direction_ == ScrollbarDirection::LeftToRight ||
                       direction_ == ScrollbarDirection::RightToLeft
                   ? 0
                   : 1;
    bool reverse = direction_ == ScrollbarDirection::RightToLeft ||
                   direction_ == ScrollbarDirection::TopToBottom;
    float steps = steps_ > 1 ? static_cast<float>(steps_) : 0.f;
    // A stepped handle is at least one step long: 4 steps raise a size of 0.1 to 0.25.
    float sz = steps > 0 ? std::max(size_, 1.f / steps) : size_;
    // The handle travels only the space it leaves free: size 0.25 and value 0.5 span 0.375 to
    // 0.625. Reversed directions mirror this, so value 0 starts at 0.75.
    float lo = (1 - sz) * value_;
    if (reverse) lo = 1 - sz - lo;
    Vector2 mn = h->anchorMin(), mx = h->anchorMax();
    if (axis == 0) {
        mn.x = lo;
        mx.x = lo + sz;
    } else {
        mn.y = lo;
        mx.y = lo + sz;
    }
    h->SetAnchorMin(mn);
    h->SetAnchorMax(mx);
}

void Scrollbar::SetFromPointer(PointerEventData& e) {
    auto* rt = GetComponent<RectTransform>();
    Canvas* c = GetComponentInParent<Canvas>();
    if (!rt || !c) return;
    Camera* cam = c->drawCamera();
    Vector3 w =
        cam ? cam->ScreenToWorldPoint({e.position.x, e.position.y, 0}) : Vector3(e.position);
    Vector2 local = transform().worldToLocal().Apply(w);
    Rect r = rt->rect();
    int axis = direction_ == ScrollbarDirection::LeftToRight ||
                       direction_ == ScrollbarDirection::RightToLeft
                   ? 0
                   : 1;
    float len = axis == 0 ? r.width : r.height;
    float handle = len * size_;
    float pos = (axis == 0 ? local.x - r.x : local.y - r.y) - grabOffset_.x;
    // Centres the handle on the pointer: on a bar 200 long with a handle of 50, position 100 gives
    // 75/150, or 0.5. A handle as long as the bar has no travel, and the test avoids dividing by
    // zero. SetValue clamps results beyond the ends.
    float v = len - handle > 0 ? (pos - handle / 2) / (len - handle) : 0;
    if (direction_ == ScrollbarDirection::RightToLeft ||
        direction_ == ScrollbarDirection::TopToBottom)
        v = 1 - v;
    SetValue(v);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    if (!interactable_) return;
    grabOffset_ = {};
    SetFromPointer(e);
}

void Scrollbar::OnBeginDrag(PointerEventData&) {
    grabOffset_ = {};
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (interactable_) SetFromPointer(e);
}

}  // namespace engine
