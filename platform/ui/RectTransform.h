/// The rectangle of a UI element, placed in its parent's rectangle by anchors and pivot:
/// the anchor box is parent rect min + anchorMin/anchorMax x parent size; the element's size is
/// the anchor box's size + sizeDelta; its pivot sits at the anchor box point under `pivot` plus
/// anchoredPosition. The object's Transform local position follows (x, y; z is `localZ`), and
/// a local position written to the Transform directly (tweens) moves anchoredPosition with it.
///
/// Parents without a RectTransform count as a zero-sized rectangle at their origin. Layout
/// groups and content size fitters run each frame after the late phase, so sizes they set
/// are known by end-of-frame routines.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class RectTransform : public Component {
public:
    // Made (even on an inactive object, before its Awake) or gone: lookups of parents change.
    RectTransform() { NewEpoch(); }
    ~RectTransform() override { NewEpoch(); }

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 a) {
        Change(anchorMin_, a);
        Apply();
    }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 a) {
        Change(anchorMax_, a);
        Apply();
    }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 p) {
        Change(pivot_, p);
        Apply();
    }
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 s) {
        Change(sizeDelta_, s);
        Apply();
    }
    float localZ() const;
    void SetLocalZ(float z);
    /// Sets the size along an axis (0 = x, 1 = y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// Rectangle in the element's own local space (the pivot at the origin).
    Rect rect() const;
    /// The parent's rect in the parent's space (zero-sized without a parent RectTransform).
    Rect parentRect() const;
    /// World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;

    /// Writes the placement to the Transform (also called by the layout pass).
    void Apply();

    void Awake() override;
    void OnDestroy() override;

    RectTransform* parentRectTransform() const;

private:
    void Reconcile() const;
    // Rects are kept as of an epoch: the drawing and the layout pass ask for them many times a
    // frame, and each fresh answer walks every ancestor. A changed size, anchor or pivot
    // anywhere, or a rect transform made or gone, starts a new epoch; a change to the tree
    // itself is counted by HierarchyChanges.
    static void NewEpoch() { ++epoch_; }
    void Change(Vector2& field, Vector2 v) {
        if (field == v) return;
        field = v;
        NewEpoch();
    }
    struct RectCache {
        uint64_t epoch = 0;      // 0: never worked out
        uint64_t hierarchy = 0;  // HierarchyChanges then
        Rect rect, parentRect;
    };
    const RectCache& Rects() const;
    inline static uint64_t epoch_ = 1;
    mutable RectCache rects_;
    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 written_{0, 0};
    mutable bool hasWritten_ = false;
};

}  // namespace engine
