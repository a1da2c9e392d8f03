/*
 * Moves a content rectangle behind a view by dragging, inertia, spring-back or a normalized
 * position, and keeps two scrollbars in step. Bounds brings the content and the view into the
 * view's local space, and the offset and normalized position are worked out from that. Drag events
 * place the content directly, while LateUpdate handles the motion after release, measures the drag
 * speed and reports changes. The flag settingFromBar_ is shared by both directions of the
 * scrollbar link and stops them from calling each other in a loop.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/PointerEventData.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace engine {

ENGINE_COMPONENT(ScrollRect, "ScrollRect", ENGINE_FIELD(ScrollRect, horizontal),
                 ENGINE_FIELD(ScrollRect, vertical), ENGINE_FIELD(ScrollRect, movementType),
                 ENGINE_FIELD(ScrollRect, elasticity), ENGINE_FIELD(ScrollRect, inertia),
                 ENGINE_FIELD(ScrollRect, decelerationRate),
                 ENGINE_FIELD(ScrollRect, scrollSensitivity), ENGINE_FIELD(ScrollRect, content),
                 ENGINE_FIELD(ScrollRect, viewport), ENGINE_FIELD(ScrollRect, horizontalScrollbar),
                 ENGINE_FIELD(ScrollRect, verticalScrollbar));

namespace {
// Damps a pull past the edge so that it approaches the view size but stays below it: 100 units
// over in a view of 100 give 1 - 1/1.55, about 35.5 units.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::Bounds(Rect& view, Rect& cb) const {
    RectTransform* v = ViewRect();
    RectTransform* c = content.get();
    view = v ? v->rect() : Rect{};
    if (!c || !v) {
        // With either rectangle absent the content counts as exactly filling the view, so nothing
        // is hidden and no correction results.
        cb = view;
        return;
    }
    Vector3 w[4];
    c->GetWorldCorners(w);
    Affine2D toView = v->transform().worldToLocal();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : w) {
        Vector2 l = toView.Apply(p);
        x0 = std::min(x0, l.x);
        y0 = std::min(y0, l.y);
        x1 = std::max(x1, l.x);
        y1 = std::max(y1, l.y);
    }
    cb = {x0, y0, x1 - x0, y1 - y0};
    // Content smaller than the view is kept at the content's pivot side, as it is placed.
    if (cb.width < view.width) {
        float d = view.width - cb.width;
        // Shares out the missing width by pivot. Content 60 wide in a view of 100 lacks 40: pivot
        // 0 adds it all on the right, pivot 1 all on the left, and 0.5 adds 20 on each side.
        cb.x -= d * c->pivot().x;
        cb.width = view.width;
    }
    if (cb.height < view.height) {
        float d = view.height - cb.height;
        cb.y -= d * c->pivot().y;
        cb.height = view.height;
    }
}

// Returns the shift that closes a gap between content and view edge once the content has moved by
// `delta`. With the view's left edge at 0 and the content's at 10, x is -10. Bounds makes the
// content at least as large as the view, so an axis has a gap on one side at most.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 off;
    if (movementType == MovementType::Unrestricted) return off;
    Rect view, cb;
    Bounds(view, cb);
    float minX = cb.x + delta.x, maxX = cb.xMax() + delta.x;
    float minY = cb.y + delta.y, maxY = cb.yMax() + delta.y;
    if (horizontal) {
        if (minX > view.x)
            off.x = view.x - minX;
        else if (maxX < view.xMax())
            off.x = view.xMax() - maxX;
    }
    if (vertical) {
        if (maxY < view.yMax())
            off.y = view.yMax() - maxY;
        else if (minY > view.y)
            off.y = view.y - minY;
    }
    return off;
}

// Keeps the current coordinate on an axis that does not scroll, and skips the write when nothing
// changes.
void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->SetAnchoredPosition(p);
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view, cb;
    Bounds(view, cb);
    Vector2 n;
    float hx = cb.width - view.width, hy = cb.height - view.height;
    // Divides the part hidden before the view by all that is hidden: content 300 wide starting at
    // -50 in a view of 100 from 0 gives 50/200, or 0.25. With nothing to hide the division is
    // avoided and the result is 0 or 1.
    n.x = hx > 1e-3f ? (view.x - cb.x) / hx : (view.x > cb.x + 1e-3f ? 1.f : 0.f);
    n.y = hy > 1e-3f ? (view.y - cb.y) / hy : (view.y > cb.y + 1e-3f ? 1.f : 0.f);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect view, cb;
    Bounds(view, cb);
    float hidden = cb.width - view.width;
    // The reverse of normalizedPosition: 0.25 with 200 hidden puts the content's left edge 50
    // before the view's. The anchored position then shifts by the distance from the present edge.
    float minPos = view.x - v * hidden;
    Vector2 ap = c->anchoredPosition();
    float nx = ap.x + minPos - cb.x;
    if (std::fabs(nx - ap.x) > 0.01f) c->SetAnchoredPosition({nx, ap.y});
    velocity_.x = 0;
    SyncScrollbars();
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect view, cb;
    Bounds(view, cb);
    float hidden = cb.height - view.height;
    float minPos = view.y - v * hidden;
    Vector2 ap = c->anchoredPosition();
    float ny = ap.y + minPos - cb.y;
    if (std::fabs(ny - ap.y) > 0.01f) c->SetAnchoredPosition({ap.x, ny});
    // Stops the motion on this axis, or inertia would carry the content away from the position
    // just set.
    velocity_.y = 0;
    SyncScrollbars();
}

// Runs at Start and in LateUpdate, so a scrollbar assigned later is picked up. The listener leaves
// the old bar before the new one is hooked.
void ScrollRect::HookScrollbars() {
    if (hookedH_.get() != horizontalScrollbar.get()) {
        if (hookedH_) hookedH_->onValueChanged.RemoveListener(hookH_);
        hookedH_ = horizontalScrollbar;
        if (hookedH_)
            hookH_ = hookedH_->onValueChanged.AddListener([this](float v) {
                // Ignores the changes SyncScrollbars makes itself. While the flag is set here, the
                // SyncScrollbars call inside the setter returns early, so the bar being moved is
                // not written back to.
                if (settingFromBar_) return;
                settingFromBar_ = true;
                SetHorizontalNormalizedPosition(v);
                settingFromBar_ = false;
            });
    }
    if (hookedV_.get() != verticalScrollbar.get()) {
        if (hookedV_) hookedV_->onValueChanged.RemoveListener(hookV_);
        hookedV_ = verticalScrollbar;
        if (hookedV_)
            hookV_ = hookedV_->onValueChanged.AddListener([this](float v) {
                if (settingFromBar_) return;
                settingFromBar_ = true;
                SetVerticalNormalizedPosition(v);
                settingFromBar_ = false;
            });
    }
}

void ScrollRect::SyncScrollbars() {
    if (settingFromBar_) return;
    Rect view, cb;
    Bounds(view, cb);
    Vector2 n = normalizedPosition();
    // SetValue fires the bar's event, which would otherwise move the content again.
    settingFromBar_ = true;
    if (Scrollbar* h = horizontalScrollbar.get()) {
        // The handle shows the visible share: a view of 100 over content of 400 gives 0.25.
        h->SetSize(cb.width > 0 ? std::clamp(view.width / cb.width, 0.f, 1.f) : 1.f);
        h->SetValue(n.x);
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        v->SetSize(cb.height > 0 ? std::clamp(view.height / cb.height, 0.f, 1.f) : 1.f);
        v->SetValue(n.y);
    }
    settingFromBar_ = false;
}

void ScrollRect::Start() {
    HookScrollbars();
}

void ScrollRect::OnDisable() {
    // Ends the drag too, so later drag events do nothing until a new one begins.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = ViewRect();
    RectTransform* c = content.get();
    if (!v || !c || !isActiveAndEnabled()) return;
    Canvas* canvas = GetComponentInParent<Canvas>();
    Camera* cam = canvas ? canvas->drawCamera() : nullptr;
    Vector3 w =
        cam ? cam->ScreenToWorldPoint({e.position.x, e.position.y, 0}) : Vector3(e.position);
    // Kept in the view's space, which does not move with the content, so that OnDrag can compare
    // pointer positions directly.
    pointerStartLocal_ = v->transform().worldToLocal().Apply(w);
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
    velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_) return;
    RectTransform* v = ViewRect();
    if (!v || !content) return;
    Canvas* canvas = GetComponentInParent<Canvas>();
    Camera* cam = canvas ? canvas->drawCamera() : nullptr;
    Vector3 w =
        cam ? cam->ScreenToWorldPoint({e.position.x, e.position.y, 0}) : Vector3(e.position);
    Vector2 local = v->transform().worldToLocal().Apply(w);
    // Measured from the start of the drag and not from the last event, so the damping below does
    // not build up from one event to the next.
    Vector2 pos = contentStart_ + (local - pointerStartLocal_);
    Vector2 cur = content->anchoredPosition();
    Vector2 off = CalculateOffset(pos - cur);
    pos += off;
    if (movementType == MovementType::Elastic) {
        Rect view, cb;
        Bounds(view, cb);
        // `off` has already put the content at the edge; this lets it back out by the damped
        // amount. Pulled 100 past the edge in a view of 100, `off` is -100 and the content rests
        // about 35.5 beyond.
        if (off.x != 0) pos.x -= RubberDelta(off.x, view.width);
        if (off.y != 0) pos.y -= RubberDelta(off.y, view.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    HookScrollbars();
    float dt = Time::unscaledDeltaTime();
    Vector2 pos = c->anchoredPosition();
    if (!dragging_ && dt > 0) {
        Vector2 off = CalculateOffset({});
        Vector2 p = pos;
        for (int axis = 0; axis < 2; ++axis) {
            float& o = axis == 0 ? off.x : off.y;
            float& pp = axis == 0 ? p.x : p.y;
            float& vel = axis == 0 ? velocity_.x : velocity_.y;
            if (movementType == MovementType::Elastic && o != 0) {
                // Spring back over about `elasticity` seconds.
                float k = elasticity > 0 ? std::min(1.f, dt / elasticity) : 1.f;
                pp += o * k;
                // Closes the rest at once when less than half a unit would remain, since shrinking
                // by a share alone would drag on.
                if (std::fabs(o * (1 - k)) < 0.5f) pp = pp + o * (1 - k);
                vel = 0;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: a rate of 0.135 leaves
                // 13.5% of the speed after one second.
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1) vel = 0;
                pp += vel * dt;
            } else {
                vel = 0;
            }
        }
        // Corrects the planned position before it is written, so a clamped view never shows the
        // overshoot.
        if (movementType == MovementType::Clamped) p += CalculateOffset(p - pos);
        if (p != pos) SetContentPosition(p);
    }
    // The huge starting value of prevPosition_ marks that there is no earlier frame to measure
    // from. The speed is blended in, a fifth of the way for a 0.02 s frame, so one jerky frame
    // does not decide the throw.
    if (dragging_ && inertia && dt > 0 && prevPosition_.x < 1e29f) {
        Vector2 nv = (pos - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, nv, dt * 10);
    }
    // Read again because the content may have moved above; the next frame measures from here.
    prevPosition_ = c->anchoredPosition();
    Vector2 n = normalizedPosition();
    if (std::fabs(n.x - lastNotified_.x) > 1e-4f || std::fabs(n.y - lastNotified_.y) > 1e-4f) {
        lastNotified_ = n;
        // The bars are brought up to date before listeners hear of the change.
        SyncScrollbars();
        onValueChanged.Invoke(n);
    }
}

}  // namespace engine
