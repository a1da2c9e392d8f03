/*
 * Turns the box's size and offset into four world-space corners for the shared collider shape.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

ENGINE_COMPONENT_BASE(BoxCollider2D, "BoxCollider2D", "Collider2D",
                      ENGINE_FIELD(BoxCollider2D, size));

void BoxCollider2D::BuildShape(ColliderShape& out, const Affine2D& m) const {
    // Remembered so that ShapeFieldsChanged can notice a later edit of `size`.
    builtSize_ = size;
    // A negative size counts as positive: (-2, 1) gives half extents 1 and 0.5.
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    Vector2 c[4] = {m.Apply(offset + Vector2{-hx, -hy}), m.Apply(offset + Vector2{hx, -hy}),
                    m.Apply(offset + Vector2{hx, hy}), m.Apply(offset + Vector2{-hx, hy})};
    out.AddConvex(c, 4);
}

}  // namespace engine
