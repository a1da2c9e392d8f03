/*
 * Turns anchors, pivot, size and anchored position into a rectangle and a Transform local
 * position. The setters store their value and call Apply, which first takes in moves made directly
 * on the Transform and then writes the new place. Rects works out the sizes, asking the parent for
 * its own first, and keeps the answer until the epoch or the hierarchy count moves on.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/HierarchyChanges.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComponentKinds.h"

namespace engine {

ENGINE_COMPONENT(RectTransform, "RectTransform",
                 ENGINE_PROPERTY(RectTransform, "anchorMin", anchorMin, SetAnchorMin),
                 ENGINE_PROPERTY(RectTransform, "anchorMax", anchorMax, SetAnchorMax),
                 ENGINE_PROPERTY(RectTransform, "pivot", pivot, SetPivot),
                 ENGINE_PROPERTY(RectTransform, "sizeDelta", sizeDelta, SetSizeDelta),
                 ENGINE_PROPERTY(RectTransform, "anchoredPosition", anchoredPosition,
                                 SetAnchoredPosition),
                 ENGINE_PROPERTY(RectTransform, "localZ", localZ, SetLocalZ));

namespace {
bool DrivenByCanvas(const RectTransform* rt) {
    auto* c = kinds::Find<Canvas>(rt->gameObject());
    return c && c->isRootCanvas() && !rt->gameObject()->isAsset();
}
}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform().parent();
    return p ? kinds::Find<RectTransform>(p->gameObject()) : nullptr;
}

Rect RectTransform::parentRect() const {
    return Rects().parentRect;
}

Rect RectTransform::rect() const {
    return Rects().rect;
}

// Size is the anchor span times the parent size plus sizeDelta: anchors 0 to 1 in a parent 200
// wide with sizeDelta -20 give 180, and pivot 0.5 puts the left edge at -90. The anchored position
// plays no part, so moving an element keeps the cached rects valid.
const RectTransform::RectCache& RectTransform::Rects() const {
    const uint64_t changes = HierarchyChanges();
    if (rects_.epoch == epoch_ && rects_.hierarchy == changes) return rects_;
    RectTransform* p = parentRectTransform();
    Rect pr = p ? p->rect() : Rect{};
    Vector2 size{(anchorMax_.x - anchorMin_.x) * pr.width + sizeDelta_.x,
                 (anchorMax_.y - anchorMin_.y) * pr.height + sizeDelta_.y};
    rects_ = {epoch_, changes, {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y}, pr};
    return rects_;
}

void RectTransform::Awake() {
    NewEpoch();
    Apply();
}

void RectTransform::OnDestroy() {
    NewEpoch();
}

void RectTransform::Reconcile() const {
    // A local position written to the Transform by someone else moves the anchored position.
    if (!hasWritten_) return;
    // Compares with the position Apply last wrote; the difference is the outside move. Storing the
    // new position at once keeps the same move from being added twice.
    Vector3 lp = transform().localPosition();
    if (lp.x != written_.x || lp.y != written_.y) {
        anchoredPosition_ += Vector2{lp.x - written_.x, lp.y - written_.y};
        written_ = {lp.x, lp.y};
    }
}

Vector2 RectTransform::anchoredPosition() const {
    Reconcile();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // Takes in an outside move before the overwrite. Otherwise Apply would find it afterwards and
    // add it on top of `p`.
    Reconcile();
    anchoredPosition_ = p;
    Apply();
}

float RectTransform::localZ() const {
    return transform().localPosition().z;
}

void RectTransform::SetLocalZ(float z) {
    Vector3 lp = transform().localPosition();
    transform().SetLocalPosition({lp.x, lp.y, z});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = parentRect();
    Vector2 s = sizeDelta_;
    // Solves the size formula for sizeDelta: with a parent 200 wide and anchors 0.25 to 0.75, a
    // size of 130 stores 30.
    if (axis == 0)
        s.x = size - (anchorMax_.x - anchorMin_.x) * pr.width;
    else
        s.y = size - (anchorMax_.y - anchorMin_.y) * pr.height;
    Change(sizeDelta_, s);
    Apply();
}

void RectTransform::Apply() {
    if (!gameObject()) return;
    Reconcile();
    // The Transform of a root canvas is left alone here, except on assets.
    if (DrivenByCanvas(this)) return;
    Rect pr = parentRect();
    Vector2 aMin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
    Vector2 aMax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
    // The pivot picks a point within the anchor box. With both x anchors at 0 in a parent whose
    // left edge is -100, the reference is -100, and an anchored x of 30 gives local x -70.
    Vector2 ref{aMin.x + (aMax.x - aMin.x) * pivot_.x, aMin.y + (aMax.y - aMin.y) * pivot_.y};
    Vector2 lp = ref + anchoredPosition_;
    Vector3 cur = transform().localPosition();
    if (cur.x != lp.x || cur.y != lp.y) transform().SetLocalPosition({lp.x, lp.y, cur.z});
    written_ = lp;
    hasWritten_ = true;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    Affine2D m = transform().localToWorld();
    float z = transform().position().z;
    Vector2 c[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) {
        Vector2 w = m.Apply(c[i]);
        out[i] = {w.x, w.y, z};
    }
}

}  // namespace engine
