/*
 * Keeps a world-space shape per collider and answers geometry queries from it. The queries go
 * through Refresh, which rebuilds the shape only when it is stale, calling the subclass's
 * BuildShape between Clear and Finish. Enabling and disabling enter and remove the collider in the
 * physics system.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Physics2D.h"

namespace engine {

ENGINE_COMPONENT(Collider2D, "Collider2D", ENGINE_FIELD(Collider2D, isTrigger),
                 ENGINE_FIELD(Collider2D, offset));

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
    if (physics_) physics_->Forget(this);
}

int Collider2D::layer() const {
    return gameObject()->layer();
}

const ColliderShape& Collider2D::Refresh() const {
    ColliderShape& s = shape_;
    const Transform& t = transform();
    if (!ShapeStale(t)) return s;
    s.Clear();
    built_ = true;
    ++builds_;
    builtStamp_ = t.worldStamp();
    // Stores the offset this build used, next to the transform's stamp.
    builtOffset_ = offset;
    Affine2D m = t.localToWorld();
    float z = 0;
    // Depth is the plain sum of local z up the parents: 2 under a parent at 1 gives 3.
    for (const Transform* p = &t; p; p = p->parent()) z += p->localPosition().z;
    s.anchor = m.Apply(offset);
    BuildShape(s, m);
    s.Finish(z);
    return s;
}

bool Collider2D::hasShape() const {
    return !Refresh().empty();
}

int Collider2D::shapeCount() const {
    return Refresh().pieceCount();
}

Bounds Collider2D::bounds() const {
    const ColliderShape& s = Refresh();
    // Without a shape, the result is a zero-size box at the anchor.
    if (s.empty()) return Bounds({s.anchor.x, s.anchor.y, s.z}, Vector3::zero());
    b2Vec2 c = s.aabb.GetCenter(), e = s.aabb.GetExtents();
    Bounds b;
    b.center = {c.x, c.y, s.z};
    b.extents = {e.x, e.y, 0};
    return b;
}

Vector2 Collider2D::ClosestPoint(Vector2 p) const {
    const ColliderShape& s = Refresh();
    // A NaN or infinite point has no nearest point, so the anchor is returned.
    if (s.empty() || !std::isfinite(p.x) || !std::isfinite(p.y)) return s.anchor;
    return s.ClosestPoint(p);
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    const ColliderShape& s = Refresh();
    return !s.empty() && s.TestPoint(p);
}

void Collider2D::OnEnable() {
    if (Runtime* rt = Runtime::Current()) Physics2D::Install(*rt).Register(this);
}

void Collider2D::OnDisable() {
    if (physics_) physics_->Unregister(this);
}

}  // namespace engine
