/// Scene objects. A GameObject owns its Transform and its components; its children are owned
/// through the hierarchy. Objects are made with GameObject::Create or Instantiate and removed with
/// Destroy, which takes effect at the end of the frame. Hold objects across frames as Ref<T>.
///
/// Sections: GameObject; free functions (Destroy, Instantiate, Find*); component lookups;
/// reference fields in templates.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/InlineList.h"
#include "platform/core/Transform.h"

namespace engine {

struct Scene;

class GameObject final : public Object {
public:
    /// A new active object in the active scene, or under `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs OnEnable / OnDisable (and first Awake) of the affected components before returning.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;
    /// Template objects loaded by Resources are assets: never active, never in a scene.
    bool isAsset() const { return asset_; }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponentOfType(TypeOf<T>()));
    }
    /// By registered type name; nullptr (with an error) when unknown.
    Component* AddComponent(const std::string& typeName);
    Component* AddComponentOfType(const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (Component* c : components_)
            if (!c->IsDestroyPending())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroyPending()) out.push_back(t);
    }
    /// Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !asset_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !asset_) return;
        GetComponents<T>(out);
        for (Transform* ch : transform_.children())
            ch->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    /// This object first, then its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    using ComponentList = InlineList<Component*, 3>;
    const ComponentList& components() const { return components_; }
    /// Moves on whenever a component is added to or removed from this object, so that what is
    /// read from the list can be kept until then.
    uint32_t componentsVersion() const { return componentsVersion_; }
    /// Bits a module above works out from the component list (which of its classes the list
    /// holds), kept with the list's version they belong to.
    struct ComponentBits {
        uint32_t version = ~uint32_t{0};
        uint16_t bits = 0;
    };
    ComponentBits& componentBits() const { return componentBits_; }

    /// A descendant by child path ("Panel/Title").
    GameObject* Find(std::string_view path) const;
    /// Path from the scene root ("HUD/Bottom/BattleButton").
    std::string Path() const;

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    friend class Resources;
    friend class TemplateReader;  // Template.cpp: builds asset trees from template nodes
    friend GameObject* CloneTree(const GameObject*, Transform*, CopyContext&);
    friend GameObject* Instantiate(const GameObject*, Transform*);
    friend GameObject* Instantiate(const GameObject*, Vector3, Transform*);
    friend void DontDestroyOnLoad(GameObject*);
    GameObject(std::string name, bool asset);

    // Building trees (template loader, copies): a detached asset object, and attaching without
    // running hooks. Assets never run hooks.
    static GameObject* NewAsset(std::string name);
    void AttachComponentRaw(Component* c, const ComponentType& type, bool enabled);
    void AttachChildRaw(GameObject* child);
    /// Makes a detached tree a root of `scene` and activates it (hooks run).
    void AttachAsRoot(Scene* scene);
    // CloneTree's copy of one node and its children, fields not yet copied.
    static GameObject* CloneNode(const GameObject* src, CopyContext& ctx);
    // Places a finished copy under `parent`, or as a root of the active scene; its hooks run here.
    static GameObject* PlaceCopy(GameObject* root, Transform* parent);

    void UpdateActiveInHierarchy();
    void SetActiveInHierarchyRecursive(bool active);
    /// For a walk at child `i` of `kids`: the next few children's objects and components are
    /// fetched ahead, as a walk over a long list (a lane of units) would wait on each in turn.
    static void FetchAhead(const std::vector<Transform*>& kids, size_t i);
    void SetAssetRecursive(bool asset);

    // First, beside the base's liveness: the physics step and its notices read these for every
    // collider and contact, the names seldom.
    uint32_t componentsVersion_ = 0;
    ComponentList components_;
    mutable ComponentBits componentBits_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool asset_ = false;
    // Set once a component whose type hears OnDestroy joins; never cleared (a hint).
    bool destroyHooks_ = false;
    // Next: a walk over a tree reads the links at its start (the names seldom).
    Transform transform_{this};
    Scene* scene_ = nullptr;  // roots only; children ask their root
    std::string name_;
    std::string tag_ = "Untagged";
};

/// Destroyed at the end of the frame, with its children and components.
void Destroy(GameObject* obj);
void Destroy(Component* c);
/// Destroyed now. Only for scene teardown and tests; game code uses Destroy.
/// Not inside OnDestroy of the same tree nor a scene walk: logs an error, destroys at frame end.
void DestroyImmediate(GameObject* obj);
/// Keeps a root object (or the root of obj) alive across scene loads.
void DontDestroyOnLoad(GameObject* obj);

/// A copy of `original` (a live object or a template) under `parent`, keeping its local
/// placement. References between objects of the copied tree point into the copy.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Transform* parent = nullptr);
/// Copy of a tree without attaching it anywhere (asset, inactive). Used by the template loader.
GameObject* CloneTree(const GameObject* original, Transform* parent, CopyContext& ctx);

/// Calls fn on every object of the loaded scenes, depth first.
/// fn may Destroy but not DestroyImmediate or LoadScene (each logs an error and is deferred).
void ForEachSceneObject(const std::function<void(GameObject*)>& fn, bool includeInactive = false);

/// First component of type T on an active object of the loaded scenes.
template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    ForEachSceneObject([&](GameObject* go) {
        if (!found) found = go->GetComponent<T>();
    });
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    ForEachSceneObject([&](GameObject* go) { go->GetComponents<T>(out); });
    return out;
}
/// An active object by scene path ("HUD/Bottom/BattleButton"); nullptr when absent.
GameObject* FindObjectByPath(std::string_view path);

// Component lookups forward to the object.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    gameObject_->GetComponentsInChildren<T>(out, includeInactive);
}

/// Reference fields: a child path in the template, resolved when the tree is complete; on copy a
/// reference into the copied tree is moved to the copy.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(Ref<T>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        std::string path = j.get<std::string>();
        ctx.deferred.push_back([&v, path, &ctx] {
            GameObject* go = ctx.Resolve(path, path);
            if (!go) return;
            if constexpr (std::is_same_v<T, GameObject>) {
                v = go;
            } else if constexpr (std::is_same_v<T, Transform>) {
                static_assert(!std::is_same_v<T, Transform>, "hold a Ref<GameObject> instead");
            } else {
                T* c = go->GetComponent<T>();
                if (!c) ctx.Error("object '" + path + "' has no component of the field's type");
                v = c;
            }
        });
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, CopyContext& ctx) { dst = ctx.Map(src.get()); }
};

}  // namespace engine
