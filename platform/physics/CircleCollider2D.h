/// A circle collider. The world radius is `radius` times the larger of the object's two world
/// axis scales; `radius` itself reads back as set. Zero or negative radius: no shape.
#pragma once
#include "platform/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    void BuildShape(ColliderShape& out, const Affine2D& toWorld) const override;
    bool ShapeFieldsChanged() const override { return !(radius == builtRadius_); }

private:
    mutable float builtRadius_ = 0;
};

}  // namespace engine
