/// Position, rotation about z and scale of a GameObject, and its place in the hierarchy.
/// Every GameObject has exactly one Transform, owned by it. Children are ordered: the sibling
/// index is the draw order of UI elements.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

/// 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const;
    Affine2D Inverse() const;
    static Affine2D TRS(Vector2 t, float degZ, Vector2 s);
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        Touch();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        if (s == localScale_) return;
        localScale_ = s;
        Touch();
    }
    /// Rotation about z in degrees.
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degZ) {
        if (degZ == localRotation_) return;
        localRotation_ = degZ;
        Touch();
    }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegZ);
    Vector3 lossyScale() const;
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    /// Kept between calls and worked out again only after a change on the chain (see
    /// worldStamp): the drawing, the colliders and the units ask for it many times a frame.
    Affine2D localToWorld() const { return World().m; }
    Affine2D worldToLocal() const { return localToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Unit vector of the local x axis in world space.
    Vector2 right() const;
    Vector2 up() const;

    Transform* parent() const { return parent_; }
    /// Moves under `parent` (nullptr: a root of the active scene). With worldPositionStays the
    /// world placement is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// A descendant by path of child names ("Panel/Title"); nullptr when absent. Inactive
    /// children are found too.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    /// Stamp of the newest change to the placement of this transform or of an ancestor (or to
    /// the chain itself): equal stamps mean the world placement is unchanged, so a cache of it
    /// (a collider's world shape) is rebuilt only after a change. Never 0 once changed.
    uint64_t worldStamp() const { return chainStamp_; }

private:
    friend class GameObject;
    friend class Runtime;
    // Stamps come from one clock for the whole run, so a change anywhere on the chain (a new
    // parent included) gives a stamp above every one seen before. Main thread only.
    // A new stamp is above every one before it, so it is the newest on every chain below too:
    // it is handed down at once, and a read of the chain's stamp walks no ancestors (a frame
    // reads it for every renderer and collider, and writes far fewer).
    void Touch() {
        stamp_ = chainStamp_ = ++clock_;
        if (!children_.empty()) StampDescendants(stamp_);
    }
    void StampDescendants(uint64_t s);
    inline static uint64_t clock_ = 0;
    // First: every walk over a tree reads these (switching off, destruction), and they share
    // the lines of the object's own first fields.
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t stamp_ = 0;
    uint64_t chainStamp_ = 0;  // the newest stamp_ on the chain from here to the root
    // The world placement as of `stamp` (the chain's worldStamp then); never 0 stamp-less.
    struct WorldCache {
        Affine2D m;
        float z = 0;
        uint64_t stamp = ~uint64_t{0};
    };
    const WorldCache& World() const;
    mutable WorldCache world_;
    Vector3 localPosition_;
    Vector3 localScale_{1, 1, 1};
    float localRotation_ = 0;
};

}  // namespace engine
