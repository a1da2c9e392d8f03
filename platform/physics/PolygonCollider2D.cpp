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
    if (!cached_ || points != cachedPoints_) {
        static ColliderShape::Scratch scratch;  // main thread only, like all physics
        ColliderShape::Decompose(points, scratch, pieces_, counts_);
        cachedPoints_ = points;
        cached_ = true;
    }
    // Room for as many pieces past the first as the path can ever make (one triangle per point
    // past the second), even while it makes none: a path reshaped every step does not allocate
    // at each new high.
    if (const size_t more = points.size() > 3 ? points.size() - 3 : 0;
        out.morePolys.capacity() < more)
        out.morePolys.reserve(more);
    Vector2 w[b2_maxPolygonVertices];
    size_t at = 0;
    for (int n : counts_) {
        for (int i = 0; i < n; ++i) w[i] = m.Apply(offset + pieces_[at + static_cast<size_t>(i)]);
        out.AddConvex(w, n);
        at += static_cast<size_t>(n);
    }
}

}  // namespace engine
