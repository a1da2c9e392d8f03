#include "platform/physics/PolygonCollider2D.h"

#include <box2d/b2_settings.h>

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

ENGINE_COMPONENT_BASE(PolygonCollider2D, "PolygonCollider2D", "Collider2D",
                      ENGINE_FIELD(PolygonCollider2D, points));

void PolygonCollider2D::BuildShape(ColliderShape& out, const Affine2D& m) const {
    static ColliderShape::Scratch scratch;  // main thread only, like all physics
    // Room for as many pieces past the first as the path can ever make (one triangle per point
    // past the second, or per point from a fan's centre), even while it makes none: a path
    // reshaped every step does not allocate at each new high.
    const size_t most =
        fanCentre ? points.size() : points.size() - std::min<size_t>(points.size(), 2);
    if (const size_t more = most > 1 ? most - 1 : 0; out.more.capacity() < more)
        out.more.reserve(more);
    if (fanCentre) {
        // A fan is reshaped and moved every step: split where it is, in one pass, with nothing
        // kept in local space.
        static std::vector<Vector2> world;
        world.resize(points.size());
        for (size_t i = 0; i < points.size(); ++i) world[i] = m.Apply(offset + points[i]);
        out.AddFan(world, m.Apply(offset + *fanCentre), scratch);
        cachedPoints_ = points;
        cachedCentre_ = fanCentre;
        cached_ = true;
        pieces_.clear();
        counts_.clear();
        return;
    }
    if (ShapeFieldsChanged()) {
        ColliderShape::Decompose(points, scratch, pieces_, counts_);
        cachedPoints_ = points;
        cachedCentre_ = fanCentre;
        cached_ = true;
    }
    Vector2 w[b2_maxPolygonVertices];
    size_t at = 0;
    for (int n : counts_) {
        for (int i = 0; i < n; ++i) w[i] = m.Apply(offset + pieces_[at + static_cast<size_t>(i)]);
        out.AddConvex(w, n);
        at += static_cast<size_t>(n);
    }
}

}  // namespace engine
