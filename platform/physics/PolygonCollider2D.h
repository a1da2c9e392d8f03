/// A polygon collider: one closed path of `points` in the object's local space (plus `offset`),
/// in either winding, convex or not. It is split into convex pieces whenever the points change
/// (the path may be replaced every step). Paths that cross themselves are covered as far as
/// ear clipping gets; fewer than three distinct points or no area: no shape.
#pragma once
#include <optional>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;
    /// Where the outline was cast from when it is a fan of rays (a line of sight), in the same
    /// space as `points`; none for any other outline. Only makes the split cheaper: an outline
    /// not seen whole from there is split as any other.
    std::optional<Vector2> fanCentre;

protected:
    void BuildShape(ColliderShape& out, const Affine2D& toWorld) const override;
    bool ShapeFieldsChanged() const override {
        return !cached_ || points != cachedPoints_ || fanCentre != cachedCentre_;
    }

private:
    // Convex pieces in local space, for the points (and centre) they were made from.
    mutable std::vector<Vector2> cachedPoints_;
    mutable std::optional<Vector2> cachedCentre_;
    mutable std::vector<Vector2> pieces_;
    mutable std::vector<int> counts_;
    mutable bool cached_ = false;
};

}  // namespace engine
