/// Base of the layout groups: arranges the active children with RectTransforms (not ignored
/// by a LayoutElement) inside the own rect, with padding, spacing and child alignment. The
/// layout pass runs every frame after the late phase; `preferredSize()` is what the children
/// need, read by a ContentSizeFitter on the same object.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"  // TextAnchor

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};
void from_json(const nlohmann::json& j, RectOffset& r);

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Places the children now.
    virtual void SetLayout() = 0;
    virtual Vector2 preferredSize() const = 0;

    /// The children the group arranges, in sibling order.
    void LayoutChildren(std::vector<RectTransform*>& out) const;
    /// A child's preferred size (its LayoutElement, fitter-driven size, or its current size).
    static Vector2 PreferredSizeOf(RectTransform* rt);

protected:
    /// Puts a child at (x, y) from the own rect's top-left corner (y downwards) with `size`.
    void PlaceChild(RectTransform* child, float x, float y, Vector2 size) const;
    /// Offset along an axis for content of `used` length in `available` (alignment).
    float AlignOffset(int axis, float used, float available) const;

    // Lists of the layout pass, kept so it allocates nothing; one for measuring, one for
    // placing (placing a child may measure this group's children again).
    mutable std::vector<RectTransform*> measureKids_;
    std::vector<RectTransform*> placeKids_;
    std::vector<Vector2> placeSizes_;
};

}  // namespace engine
