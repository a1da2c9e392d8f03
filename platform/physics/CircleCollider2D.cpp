/*
 * Supplies the world-space centre and radius of a circle collider.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

ENGINE_COMPONENT_BASE(CircleCollider2D, "CircleCollider2D", "Collider2D",
                      ENGINE_FIELD(CircleCollider2D, radius));

void CircleCollider2D::BuildShape(ColliderShape& out, const Affine2D& m) const {
    builtRadius_ = radius;
    // A circle stays a circle under uneven scale: unrotated scale (2, 3) with radius 0.5 gives
    // 1.5.
    float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    out.SetCircle(m.Apply(offset), radius * scale);
}

}  // namespace engine
