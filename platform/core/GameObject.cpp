/*
 * Builds, switches, copies, finds and destroys the trees of objects that make up a scene. An
 * object is either part of a scene, where it can be active and its components get their hooks, or
 * an asset: a detached tree that stays inactive. Copies are made as assets, given their field
 * values, and only then attached, so that their first hooks see finished data. Hooks may change
 * the tree while it is being walked, so the switching code checks after each one that the object
 * still lives and still has the wanted state.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <new>

#include "platform/core/BlockPool.h"
#include "platform/core/HierarchyChanges.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace engine {

GameObject::GameObject(std::string name, bool asset) : asset_(asset), name_(std::move(name)) {}

GameObject::~GameObject() = default;

namespace {
// Game objects live in the block pool: a wave made or a lane cleared costs no heap churn. The
// runtime gives them back with detail::FreeGameObject.
template <class Make>
GameObject* PoolNew(Make make) {
    void* block = detail::PoolAllocate(sizeof(GameObject));
    try {
        return make(block);
    } catch (...) {
        // A throwing constructor leaves no object to free later, so the raw block is given back
        // here.
        detail::PoolFree(block, sizeof(GameObject));
        throw;
    }
}
}  // namespace

void detail::FreeGameObject(GameObject* go) {
    // The object was made by placement new in a pool block, so its destructor is called by hand
    // before the block goes back. Its components are not deleted here; DestroyImmediate, for one,
    // deletes them first.
    go->~GameObject();
    PoolFree(go, sizeof(GameObject));
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* go =
        PoolNew([&](void* at) { return ::new (at) GameObject(std::move(name), false); });
    if (parent) {
        go->transform_.SetParent(parent, false);
    } else if (Runtime* rt = Runtime::Current()) {
        // The scene is set before the state is worked out, because a root without a scene counts
        // as inactive.
        go->scene_ = &rt->activeScene();
        go->scene_->roots.push_back(go);
        go->UpdateActiveInHierarchy();
    } else {
        go->asset_ = true;  // no runtime: nowhere to live but as a detached tree
    }
    return go;
}

Scene* GameObject::scene() const {
    // Reads the scene from the root of the tree, so the answer for a child follows its root when
    // that moves to another scene.
    const GameObject* g = this;
    while (g->transform_.parent()) g = g->transform_.parent()->gameObject();
    return g->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
    // A child needs an active parent, a root needs a scene, and an asset is never active. The
    // recursive switch runs only on a real change, so calling this again costs no hooks.
    bool parentActive = transform_.parent() ? transform_.parent()->gameObject()->activeInHierarchy_
                                            : scene_ != nullptr;
    bool now = activeSelf_ && !asset_ && parentActive;
    if (now != activeInHierarchy_) SetActiveInHierarchyRecursive(now);
}

void GameObject::FetchAhead(const std::vector<Transform*>& kids, size_t i) {
    const size_t n = kids.size();
    // Each child is fetched in stages, so that every step reads only what an earlier one asked
    // for. At i = 0 that is the links of child 4, the object of child 2 and the components of
    // child 1; child 4 has its object fetched at i = 2 and its components at i = 3. These are
    // hints only and change no state.
    if (i + 4 < n) __builtin_prefetch(kids[i + 4]);  // its links, beside the object's first fields
    if (i + 2 < n) __builtin_prefetch(kids[i + 2]->owner_);
    if (i + 1 < n)
        for (const Component* c : kids[i + 1]->owner_->components_) {
            __builtin_prefetch(c);
            __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
        }
}

void GameObject::SetActiveInHierarchyRecursive(bool active) {
    activeInHierarchy_ = active;
    Runtime* rt = Runtime::Current();
    // A hook may destroy this object, after which no member may be touched. The handle is a local
    // copy and can still be asked.
    ObjectHandle self = handle();
    if (active) {
        // Walked by index, as a hook may add components and move the vector's storage.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            // A component marked for destruction before it ever woke is never woken, and so needs
            // no OnDestroy either.
            if (c->IsDestroyPending() && !c->awoken_) continue;
            if (!c->awoken_) {
                // Set before the call, so that a nested switch from inside Awake does not run it a
                // second time.
                c->awoken_ = true;
                Runtime::SafeCall(c, "Awake", [c] { c->Awake(); });
                if (!detail::HandleAlive(self) || !activeInHierarchy_) return;
            }
            if (c->enabled_ && !c->enabledState_ && rt) {
                // The state and the runtime's lists are brought up to date before OnEnable, so a
                // SetActive(false) from inside the hook finds the component enabled and undoes it
                // fully.
                c->enabledState_ = true;
                rt->OnComponentEnabled(c);
                Runtime::SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
                if (!detail::HandleAlive(self) || !activeInHierarchy_) return;
            }
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (c->enabledState_) {
                c->enabledState_ = false;
                // InAnyList ands the three list places: with all at -1 the result is -1, while one
                // place of 5 gives 5. Components in no list skip the call.
                if (rt && c->InAnyList()) rt->OnComponentDisabled(c);
                Runtime::SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
                if (!detail::HandleAlive(self)) return;
            }
        }
        // Checked for every component, enabled or not, since a disabled one may still have
        // routines running.
        for (Component* c : components_)
            if (c->routineHead_ >= 0) c->StopAllCoroutines();
    }
    // Hooks may add, move or destroy children, or switch this object again. A child that left
    // or came shifts the list: start over, the children already done are skipped. A nested
    // switch of this object has already brought every child to its state.
    auto& kids = transform_.children_;
    for (size_t i = 0; i < kids.size(); ++i) {
        FetchAhead(kids, i);
        Transform* t = kids[i];
        GameObject* ch = t->gameObject();
        // A child switched off by itself stays inactive under an active parent. When the parent
        // goes off, every child is wanted off, whatever its own switch says.
        bool want = active && ch->activeSelf_;
        if (ch->activeInHierarchy_ == want) continue;
        ch->SetActiveInHierarchyRecursive(want);
        if (!detail::HandleAlive(self) || activeInHierarchy_ != active) return;
        // The largest size_t wraps to 0 at the loop's ++i, which restarts the walk from the first
        // child.
        if (i >= kids.size() || kids[i] != t) i = static_cast<size_t>(-1);
    }
}

void GameObject::SetAssetRecursive(bool asset) {
    // Stops at a node that already has the flag, so it relies on the whole subtree below such a
    // node agreeing with it.
    if (asset_ == asset) return;
    asset_ = asset;
    for (Transform* ch : transform_.children_) ch->gameObject()->SetAssetRecursive(asset);
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const ComponentType* t = FindComponentType(typeName);
    if (!t) {
        Debug::LogError("AddComponent: unknown component type '" + typeName + "' on '" + name_ +
                        "'");
        return nullptr;
    }
    return AddComponentOfType(*t);
}

Component* GameObject::AddComponentOfType(const ComponentType& type) {
    if (!type.create) {
        Debug::LogError("AddComponent: component type '" + type.name + "' cannot be created");
        return nullptr;
    }
    Component* c = type.create();
    // The constructor has run by now without an owner or a type, so a component can first use its
    // object in Awake. On an inactive object, Awake waits until the object is switched on.
    c->gameObject_ = this;
    c->type_ = &type;
    components_.push_back(c);
    destroyHooks_ = destroyHooks_ || type.hasOnDestroy;
    ++componentsVersion_;
    ++Component::stayWakes_;  // it may hear a stay held back from the object's quiet handler
    CountHierarchyChange();
    if (activeInHierarchy_) {
        Runtime* rt = Runtime::Current();
        c->awoken_ = true;
        Ref<Component> keep(c);
        Runtime::SafeCall(c, "Awake", [c] { c->Awake(); });
        // Awake may have destroyed the component, switched the object off, or enabled the
        // component through a nested switch, so each is tested again before OnEnable.
        if (keep && activeInHierarchy_ && c->enabled_ && !c->enabledState_ && rt) {
            c->enabledState_ = true;
            rt->OnComponentEnabled(c);
            Runtime::SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
        }
    }
    return c;
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? t->gameObject() : nullptr;
}

std::string GameObject::Path() const {
    std::string p = name_;
    // Names are put in front while climbing: "c", then "b/c", then "a/b/c".
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        p = t->gameObject()->name() + "/" + p;
    return p;
}

// ---- free functions ----

void Destroy(GameObject* obj) {
    if (!IsAlive(obj)) return;
    // Scene objects are only marked here and destroyed later by the runtime. Assets, and
    // everything when no runtime exists, go at once.
    if (Runtime* rt = Runtime::Current(); rt && !obj->isAsset())
        rt->MarkForDestroy(obj);
    else
        DestroyImmediate(obj);
}

void Destroy(Component* c) {
    if (!IsAlive(c)) return;
    if (Runtime* rt = Runtime::Current()) rt->MarkForDestroy(c);
}

void DestroyImmediate(GameObject* obj) {
    if (!IsAlive(obj)) return;
    if (Runtime* rt = Runtime::Current()) {
        // A walk still inside this tree would step onto freed objects: let it finish first.
        if (std::string walk = rt->WalkHolding(obj); !walk.empty()) {
            Debug::LogError("DestroyImmediate('" + obj->Path() + "') during " + walk +
                            ": destroyed at the end of the frame instead");
            rt->MarkForDestroy(obj);
            return;
        }
        rt->DestroyNow(obj);
        return;
    }
    // Detached asset trees outside a runtime: no hooks can have run.
    std::function<void(GameObject*)> del = [&](GameObject* g) {
        // Children go before their parent, since the list being walked lives inside the parent.
        for (Transform* ch : g->transform().children()) del(ch->gameObject());
        for (Component* c : g->components()) delete c;
        detail::FreeGameObject(g);
    };
    // Detached first, so that the surviving parent does not keep a pointer to a freed child.
    if (obj->transform().parent()) obj->transform().SetParent(nullptr, false);
    del(obj);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!IsAlive(obj)) return;
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    // The whole tree moves, even when a child was passed in. A root outside the active scene, such
    // as one already kept alive, is left where it is.
    GameObject* root = obj->transform().root()->gameObject();
    if (root->scene_ != &rt->activeScene()) return;
    auto& roots = rt->activeScene().roots;
    // A root being destroyed may have left the list already (see Runtime::ProcessDestroys).
    if (auto it = std::find(roots.begin(), roots.end(), root); it != roots.end()) roots.erase(it);
    root->scene_ = &rt->keepAliveScene();
    rt->keepAliveScene().roots.push_back(root);
}

// First pass of a copy: it builds the objects and components and records each pair in ctx.map, but
// leaves registered fields at their defaults. References can be remapped only once the map is
// complete, as a field may point to an object further on in the tree.
GameObject* GameObject::CloneNode(const GameObject* src, CopyContext& ctx) {
    GameObject* dst = NewAsset(src->name());
    dst->SetActive(src->activeSelf());
    dst->SetTag(src->tag());
    dst->SetLayer(src->layer());
    ctx.map[src] = dst;
    Transform& t = dst->transform();
    t.SetLocalPosition(src->transform().localPosition());
    t.SetLocalRotation(src->transform().localRotation());
    t.SetLocalScale(src->transform().localScale());
    for (const Component* sc : src->components()) {
        if (sc->IsDestroyPending() || !sc->type() || !sc->type()->create) continue;
        Component* dc = sc->type()->create();
        dst->AttachComponentRaw(dc, *sc->type(), sc->enabled());
        ctx.map[sc] = dc;
    }
    for (Transform* ch : src->transform().children()) {
        if (ch->gameObject()->IsDestroyPending()) continue;
        dst->AttachChildRaw(CloneNode(ch->gameObject(), ctx));
    }
    return dst;
}

namespace {
void CopyFieldsRec(const GameObject* src, GameObject* dst, CopyContext& ctx) {
    for (const Component* sc : src->components()) {
        auto it = ctx.map.find(sc);
        // Components that CloneNode skipped have no entry in the map, and so no copy to fill.
        if (it == ctx.map.end()) continue;
        sc->type()->CopyFields(static_cast<Component*>(it->second), sc, ctx);
    }
    const auto& sch = src->transform().children();
    const auto& dch = dst->transform().children();
    // j moves on only for children that were copied. With source A, B (being destroyed), C and
    // copy A, C, source index 2 is paired with copy index 1.
    for (size_t i = 0, j = 0; i < sch.size() && j < dch.size(); ++i) {
        if (sch[i]->gameObject()->IsDestroyPending()) continue;
        CopyFieldsRec(sch[i]->gameObject(), dch[j++]->gameObject(), ctx);
    }
}
}  // namespace

GameObject* GameObject::NewAsset(std::string name) {
    return PoolNew([&](void* at) { return ::new (at) GameObject(std::move(name), true); });
}

// Attaches without running any hook, for trees still being built. Awake and OnEnable come when the
// finished tree becomes active.
void GameObject::AttachComponentRaw(Component* c, const ComponentType& type, bool enabled) {
    c->gameObject_ = this;
    c->type_ = &type;
    c->enabled_ = enabled;
    components_.push_back(c);
    destroyHooks_ = destroyHooks_ || type.hasOnDestroy;
    ++componentsVersion_;
    CountHierarchyChange();
}

void GameObject::AttachChildRaw(GameObject* child) {
    child->transform_.parent_ = &transform_;
    child->transform_.Touch();
    transform_.children_.push_back(&child->transform_);
    CountHierarchyChange();
}

void GameObject::AttachAsRoot(Scene* s) {
    if (transform_.parent_) transform_.SetParent(nullptr, false);
    if (scene_) {
        auto& roots = scene_->roots;
        if (auto it = std::find(roots.begin(), roots.end(), this); it != roots.end())
            roots.erase(it);
    }
    // The asset flag is cleared and the scene set before the update at the end, which would
    // otherwise find the tree inactive. That update may run Awake and OnEnable throughout the
    // tree, so it comes last.
    SetAssetRecursive(false);
    scene_ = s;
    s->roots.push_back(this);
    UpdateActiveInHierarchy();
}

GameObject* CloneTree(const GameObject* original, Transform* parent, CopyContext& ctx) {
    GameObject* root = GameObject::CloneNode(original, ctx);
    // Fields are filled before the root gets a parent, so hooks set off by attaching it see the
    // copied values.
    CopyFieldsRec(original, root, ctx);
    if (parent) root->transform().SetParent(parent, false);
    return root;
}

// With neither a parent nor a runtime, the copy stays a detached asset.
GameObject* GameObject::PlaceCopy(GameObject* root, Transform* parent) {
    if (parent)
        root->transform().SetParent(parent, false);
    else if (Runtime* rt = Runtime::Current())
        root->AttachAsRoot(&rt->activeScene());
    return root;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!IsAlive(original)) {
        Debug::LogError("Instantiate: the original is missing");
        return nullptr;
    }
    CopyContext ctx;
    // A copy counts as made in a scene unless its parent belongs to an asset tree.
    ctx.intoScene = !parent || !parent->gameObject()->isAsset();
    return GameObject::PlaceCopy(CloneTree(original, nullptr, ctx), parent);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Transform* parent) {
    if (!IsAlive(original)) return Instantiate(original, parent);
    CopyContext ctx;
    ctx.intoScene = !parent || !parent->gameObject()->isAsset();
    GameObject* root = CloneTree(original, nullptr, ctx);
    // Placed before it is attached, so its creation hooks already see where it stands.
    root->transform().SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    return GameObject::PlaceCopy(root, parent);
}

void ForEachSceneObject(const std::function<void(GameObject*)>& fn, bool includeInactive) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    // Counts the walks in progress for as long as the visit lasts; the destructor lowers the count
    // even when fn throws.
    struct Counted {
        int& n;
        explicit Counted(int& c) : n(c) { ++n; }
        ~Counted() { --n; }
    } walking(rt->sceneWalks_);
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        // Returning here leaves out everything below the object too, not just the object itself.
        if (g->IsDestroyPending()) return;
        if (!includeInactive && !g->activeInHierarchy()) return;
        fn(g);
        // The size is read afresh at each step, because fn may add children to the object just
        // visited.
        for (size_t i = 0; i < g->transform().children().size(); ++i)
            walk(g->transform().children()[i]->gameObject());
    };
    for (Scene* s : {&rt->activeScene(), &rt->keepAliveScene()})
        for (size_t i = 0; i < s->roots.size(); ++i) walk(s->roots[i]);
}

namespace {

/// The first active object along `path` below `t`. Each name is tried on every child that
/// bears it: a switched-off copy (a pooled popup closed earlier) does not hide an active one
/// of the same name after it.
GameObject* FindActiveBelow(const Transform& t, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return t.gameObject()->activeInHierarchy() ? t.gameObject() : nullptr;
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // "Panel/Row/Icon" is split into "Panel" and "Row/Icon". The last name leaves an empty rest,
    // which ends the search at the object reached.
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part == ".") return FindActiveBelow(t, rest);
    // Going up from a root finds nothing.
    if (part == "..") return t.parent() ? FindActiveBelow(*t.parent(), rest) : nullptr;
    for (const Transform* ch : t.children()) {
        GameObject* g = ch->gameObject();
        if (g->IsDestroyPending() || g->name() != part || !g->activeInHierarchy()) continue;
        if (GameObject* found = FindActiveBelow(*ch, rest)) return found;
    }
    return nullptr;
}

}  // namespace

GameObject* FindObjectByPath(std::string_view path) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* s : {&rt->activeScene(), &rt->keepAliveScene()})
        for (GameObject* r : s->roots) {
            if (r->IsDestroyPending() || r->name() != first || !r->activeInHierarchy()) continue;
            // A failed search below one root does not end the lookup: the next root of the same
            // name is tried, first in the active scene and then among the kept-alive objects.
            if (GameObject* g = FindActiveBelow(r->transform(), rest)) return g;
        }
    return nullptr;
}

}  // namespace engine
