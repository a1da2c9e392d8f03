/// A scroll view: drags move `content` inside `viewport` (the own rect without one), clamped
/// or elastic at the edges, with inertia after release; normalized positions 0..1 (0 = left /
/// bottom) follow and drive the linked scrollbars. `onValueChanged` carries the normalized
/// position whenever it changes.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace engine {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
ENGINE_ENUM_NAMES(MovementType, {{MovementType::Unrestricted, "Unrestricted"},
                                 {MovementType::Elastic, "Elastic"},
                                 {MovementType::Clamped, "Clamped"}})

class ScrollRect : public Component {
public:
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;

    Event<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* ViewRect() const;
    /// Content bounds and view bounds in the view's local space.
    void Bounds(Rect& view, Rect& contentBounds) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 anchored);
    void SyncScrollbars();
    void HookScrollbars();
    bool dragging_ = false;
    Vector2 pointerStartLocal_, contentStart_;
    Vector2 velocity_;
    Vector2 prevPosition_{1e30f, 1e30f};
    Vector2 lastNotified_{-1, -1};
    Ref<Scrollbar> hookedH_, hookedV_;
    int hookH_ = 0, hookV_ = 0;
    bool settingFromBar_ = false;
};

}  // namespace engine
