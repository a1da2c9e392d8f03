/*
 * Keeps an object's place in the tree and derives its world values from the local position,
 * rotation and scale. World matrices are cached per transform and rebuilt along the parent chain
 * when their stamp is out of date, while rotation, scale and depth are combined straight from the
 * chain. SetParent moves an object between parents and the scene's root list; to keep it in place
 * it reads the world values before the move and writes them back as local ones afterwards.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/HierarchyChanges.h"
#include "platform/core/Runtime.h"

namespace engine {

// The right-hand side applies first, so parent * local takes a point from local space through the
// parent's.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {};  // a zero scale collapses the space; identity keeps callers finite
    float id = 1.f / det;
    Affine2D r;
    r.a = d * id;
    r.b = -b * id;
    r.c = -c * id;
    r.d = a * id;
    // Uses the already inverted axes. With scale 2 and tx 10, r.a is 0.5 and r.tx is -5, so 12
    // maps back to 6 - 5 = 1.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2D Affine2D::TRS(Vector2 t, float degZ, Vector2 s) {
    float cs = 1, sn = 0;
    if (degZ != 0) {
        float rad = degZ * Mathf::Deg2Rad;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// Marks everything below this transform but not the transform itself. The cost grows with the size
// of the subtree.
void Transform::StampDescendants(uint64_t s) {
    for (Transform* c : children_) {
        c->chainStamp_ = s;
        if (!c->children_.empty()) c->StampDescendants(s);
    }
}

// Rebuilds only when the stamp has changed, refreshing the parent first. Depth is added, never
// scaled: z 1 under a parent at z 5 with scale 2 gives 6. The reference points at the cache, so
// copy what must outlast a change.
const Transform::WorldCache& Transform::World() const {
    const uint64_t s = worldStamp();
    if (s != world_.stamp) {
        const Affine2D local = Affine2D::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            const WorldCache& p = parent_->World();
            world_.m = p.m * local;
            world_.z = p.z + localPosition_.z;
        } else {
            world_.m = local;
            world_.z = localPosition_.z;
        }
        world_.stamp = s;
    }
    return world_;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    const WorldCache& w = World();
    return {w.m.tx, w.m.ty, w.z};
}

void Transform::SetPosition(Vector3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    Vector2 p = parent_->worldToLocal().Apply(world);
    float z = world.z;
    // Undoes the depth sum of World(): for world z 6 under ancestors at 2 and 3, the local z is 1.
    for (const Transform* t = parent_; t; t = t->parent_) z -= t->localPosition_.z;
    SetLocalPosition({p.x, p.y, z});
}

// A plain sum of degrees that is not wrapped: 300 under 100 gives 400.
float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegZ) {
    SetLocalRotation(worldDegZ - (parent_ ? parent_->rotation() : 0.f));
}

// Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven scale it is
// only an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 p = localToWorld().Apply(local);
    return {p.x, p.y, position().z + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector2 p = worldToLocal().Apply(world);
    return {p.x, p.y, world.z - position().z};
}

Vector2 Transform::right() const {
    return localToWorld().ApplyVector({1, 0}).normalized();
}
Vector2 Transform::up() const {
    return localToWorld().ApplyVector({0, 1}).normalized();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

// The index counts places after this child is taken out: in A, B, C, moving A to 1 gives B, A, C.
// Out-of-range values are clamped, which SetAsLastSibling relies on. Roots are left alone.
void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    i = std::clamp(i, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + i, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// An empty path gives this transform, and ".." above the root gives nullptr. The first child with
// a matching name is followed without going back: if two are called "A", "A/B" looks only in the
// first.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            continue;
        }
        const Transform* next = nullptr;
        for (Transform* ch : cur->children_)
            if (!ch->owner_->IsDestroyPending() && ch->owner_->name() == part) {
                next = ch;
                break;
            }
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as its own child here, so SetParent also refuses to put an object under
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    Vector3 worldPos;
    float worldRot = 0;
    Vector3 worldScale;
    if (worldPositionStays) {
        // Must be read before parent_ changes, since all three follow the parent chain.
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    GameObject* go = owner_;
    // Leave the old place.
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::find(v.begin(), v.end(), this));
    } else if (go->scene_) {
        auto& roots = go->scene_->roots;
        // A root being destroyed may have left the list already (see Runtime::ProcessDestroys).
        if (auto it = std::find(roots.begin(), roots.end(), go); it != roots.end()) roots.erase(it);
        go->scene_ = nullptr;
    }
    parent_ = parent;
    Touch();
    CountHierarchyChange();
    if (parent) {
        parent->children_.push_back(this);
        go->SetAssetRecursive(parent->owner_->asset_);
    } else if (!go->asset_ && Runtime::Current()) {
        // Only roots carry a scene. An object detached from its parent joins the active scene,
        // wherever its old root was listed.
        go->scene_ = &Runtime::Current()->activeScene();
        go->scene_->roots.push_back(go);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 gives local 3. Under a parent scale of 0 no
        // local value could restore it, so 6 is kept as it is.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    for (Component* c : go->components_)
        Runtime::SafeCall(c, "OnTransformParentChanged", [c] { c->OnTransformParentChanged(); });
    go->UpdateActiveInHierarchy();
}

}  // namespace engine
