/// A polygon collider: one closed path of `points` in the object's local space (plus `offset`),
/// in either winding, convex or not. It is split into convex pieces whenever the points change
/// (the path may be replaced every step). Paths that cross themselves are covered as far as
/// ear clipping gets; fewer than three distinct points or no area: no shape.
#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;

protected:
    void BuildShape(ColliderShape& out, const Affine2D& toWorld) const override;
    bool ShapeFieldsChanged() const override { return !cached_ || points != cachedPoints_; }

private:
    // Convex pieces in local space, for the points they were made from.
    mutable std::vector<Vector2> cachedPoints_;
    mutable std::vector<Vector2> pieces_;
    mutable std::vector<int> counts_;
    mutable bool cached_ = false;
};

}  // namespace engine
