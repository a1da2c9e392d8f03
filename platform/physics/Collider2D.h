/// Base of the 2D colliders. A collider takes part in physics while it is enabled and its object
/// is active; its world shape follows the object's transform (position, z rotation and scale)
/// and its own fields, which may change at any time: Physics2D picks up the change at its next
/// step. The layer is the object's. Enabling a collider installs Physics2D on the current
/// runtime when it is not there yet. Switching a collider off (or deactivating or destroying
/// its object) sends the exit notices of its contacts at once, to the other side only.
#pragma once
#include <cstdint>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

struct Affine2D;
class Physics2D;

/// A contact between two solid (non-trigger) colliders, as the receiving component sees it.
struct Collision2D {
    /// The other collider of the contact.
    Collider2D* collider = nullptr;
    /// The receiver's own collider.
    Collider2D* otherCollider = nullptr;
    /// The other collider's object.
    GameObject* gameObject = nullptr;
    /// A world point of the contact (the last one known, for exits).
    Vector2 point;
    /// Unit normal pointing from the other collider toward the receiver's.
    Vector2 normal;
};

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    /// Triggers report trigger notices and are never solid; see Physics2D for the rules.
    bool isTrigger = false;
    /// Shape centre in the object's local space.
    Vector2 offset;

    int layer() const;
    /// False while the shape is degenerate (zero size, fewer than three distinct points, a
    /// non-finite transform): such a collider touches nothing and is hit by nothing.
    bool hasShape() const;
    /// Number of convex pieces of the world shape (a circle is one; 0 without a shape).
    int shapeCount() const;
    /// World box around the shape as placed now (also while switched off). Without a shape: a
    /// zero-size box at the shape's centre.
    Bounds bounds() const;
    /// The point of the shape nearest to `p`; `p` itself when inside. Without a shape: the
    /// centre of bounds().
    Vector2 ClosestPoint(Vector2 p) const;
    bool OverlapPoint(Vector2 p) const;

    void OnEnable() override;
    void OnDisable() override;

    /// Its place in the physics' order while switched on (-1 when off). A step's notices go
    /// out in pair order, so each receiver hears its contacts by rising slot.
    int32_t physicsSlot() const { return slot_; }

protected:
    /// Fills `out` with the world shape for the object's placement `toWorld`.
    virtual void BuildShape(ColliderShape& out, const Affine2D& toWorld) const = 0;
    /// Whether the subclass's own shape fields differ from those of the last BuildShape.
    virtual bool ShapeFieldsChanged() const = 0;

private:
    friend class Physics2D;
    friend struct RayCaster;
    friend struct PointFinder;
    friend struct Picker;
    friend struct FanGatherer;
    /// The world shape for the current fields and transform, rebuilt only when either changed
    /// since the last build (colliders that never move cost a check per step).
    const ColliderShape& Refresh() const;
    /// Whether the shape needs a rebuild; `t` is this collider's transform (the physics step
    /// passes the one it keeps at hand).
    bool ShapeStale(const Transform& t) const {
        return !built_ || t.worldStamp() != builtStamp_ || !(offset == builtOffset_) ||
               ShapeFieldsChanged();
    }

    // First, beside the component's own fields: switching off and freeing read these, and a
    // lane of thousands going at once reads no further line for them.
    Physics2D* physics_ = nullptr;
    int32_t slot_ = -1;
    uint32_t serial_ = 0;
    // In place: a collider is made and freed with one allocation (a lane of them goes at once).
    mutable ColliderShape shape_;
    // What the shape was built from.
    mutable uint64_t builtStamp_ = 0;
    mutable Vector2 builtOffset_;
    mutable bool built_ = false;
    // Counts rebuilds: a query (bounds, ClosestPoint) may rebuild the shape between steps, and
    // the tree must still be told of the move.
    mutable uint32_t builds_ = 0;
};

}  // namespace engine
