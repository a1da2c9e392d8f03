/// A box collider: `size` (width, height) centred on `offset` in the object's local space, turned
/// and scaled with the object. A zero width or height: no shape.
#pragma once
#include "platform/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

protected:
    void BuildShape(ColliderShape& out, const Affine2D& toWorld) const override;
    bool ShapeFieldsChanged() const override { return !(size == builtSize_); }

private:
    mutable Vector2 builtSize_;
};

}  // namespace engine
