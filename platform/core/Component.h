/// Base of every behaviour attached to a GameObject. The object owns its components; the runtime
/// calls the hooks in this order: Awake (when the object is first active), OnEnable, Start (once,
/// in the start phase of the next frame, before the first FixedUpdate or Update); on the
/// runtime's first frame only, once every Start has run, OnApplicationPause(false): the resume
/// notice the application sends when it starts, to each component of the objects active then,
/// enabled or not (later objects never get it); then FixedUpdate / Update / LateUpdate (active,
/// enabled and started only), OnDisable, OnDestroy (only after an Awake). Awake, OnEnable and
/// OnDisable run synchronously inside SetActive, SetEnabled, AddComponent and Instantiate.
/// Exceptions escaping a hook are caught and logged; they never cross this boundary.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct PointerEventData;
struct ComponentType;

class Component : public Object {
public:
    Component() = default;
    // Inline, as is the giving back: a lane of units cleared at once frees thousands.
    ~Component() override {
        if (hasInvokes_) delete invokes_;
    }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // From the engine's block pool, as game objects are: a lane of units cleared at once gives
    // back thousands of components without heap work.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept { detail::PoolFree(p, size); }

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    /// The object's name (components have no name of their own).
    const std::string& name() const;
    /// Registered type name, or the C++ type name for unregistered components.
    const std::string& typeName() const;
    const ComponentType* type() const { return type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabledState_; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTransformParentChanged() {}

    // Physics notices (delivered after the physics step).
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*c*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*c*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*c*/) {}
    /// While set, the physics passes this component over for stay notices (OnTriggerStay2D,
    /// OnCollisionStay2D): for a handler that has nothing to do with them for now, as a list
    /// that holds every contact already. Enters and exits come as ever.
    void SetStaysQuiet(bool quiet) {
        if (staysQuiet_ && !quiet) ++stayWakes_;
        staysQuiet_ = quiet;
    }
    bool staysQuiet() const { return staysQuiet_; }
    /// Counts components woken for stays (quiet, then not) and components added to objects
    /// (a new one may handle stays): the physics hears of either in the middle of its notices.
    static uint64_t StayWakes() { return stayWakes_; }

    // Pointer notices, for world objects and UI elements under the pointer.
    virtual void OnPointerDown(PointerEventData& /*e*/) {}
    virtual void OnPointerUp(PointerEventData& /*e*/) {}
    virtual void OnPointerClick(PointerEventData& /*e*/) {}
    virtual void OnPointerEnter(PointerEventData& /*e*/) {}
    virtual void OnPointerExit(PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(PointerEventData& /*e*/) {}
    virtual void OnDrag(PointerEventData& /*e*/) {}
    virtual void OnEndDrag(PointerEventData& /*e*/) {}

    // Routines.
    Coroutine StartCoroutine(Routine r);
    void StopCoroutine(Coroutine& c);
    void StopAllCoroutines();
    /// Calls `fn` after `delay` scaled seconds unless cancelled by name first.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Lookups on the component's object (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;
    friend struct ComponentType;

    struct PendingInvoke {
        std::string name;
        Coroutine routine;
    };
    using InvokeList = std::vector<PendingInvoke>;
    InvokeList& Invokes();

    // A removal reads each component's first line only (a lane of thousands goes at once):
    // routineHead_ takes the base's tail padding, the flags are bits, and the invokes, which few
    // components have, lie elsewhere behind a flag.
    int32_t routineHead_ = -1;
    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ : 1 = true;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool enabledState_ : 1 = false;  // OnEnable ran and OnDisable has not
    bool pausedNoticeSent_ : 1 = false;
    bool startQueued_ : 1 = false;
    bool destroyNotified_ : 1 = false;
    bool staysQuiet_ : 1 = false;
    bool hasInvokes_ : 1 = false;          // invokes_ is set
    int32_t listIndex_[3] = {-1, -1, -1};  // per-frame lists of the runtime
    bool InAnyList() const { return (listIndex_[0] & listIndex_[1] & listIndex_[2]) >= 0; }
    int32_t startIndex_ = -1;        // place in the runtime's start queue while queued
    InvokeList* invokes_ = nullptr;  // read only with hasInvokes_
    static inline uint64_t stayWakes_ = 0;
};

}  // namespace engine
