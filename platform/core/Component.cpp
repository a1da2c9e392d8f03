/*
 * Carries a component's enabling, coroutines and delayed calls to the current runtime. SetEnabled
 * runs the lifecycle callbacks when the object is active. Invoke is built on coroutines: each call
 * starts a routine that waits and then runs the function, and its handle is kept under a name so
 * it can be cancelled or queried.
 */
#include "platform/core/Component.h"

#include "platform/core/BlockPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace engine {

void* Component::operator new(std::size_t size) {
    return detail::PoolAllocate(size);
}

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::typeName() const {
    static const std::string unknown = "Component";
    return type_ ? type_->name : unknown;
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    Runtime* rt = Runtime::Current();
    // On an inactive object, or without a runtime, only the flag changes and no callback runs
    // here.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !rt) return;
    if (e && !enabledState_) {
        if (!awoken_) {
            awoken_ = true;
            Runtime::SafeCall(this, "Awake", [this] { Awake(); });
        }
        // Set before OnEnable, so a SetEnabled(false) made inside that callback finds the
        // component enabled and runs the disable branch.
        enabledState_ = true;
        rt->OnComponentEnabled(this);
        Runtime::SafeCall(this, "OnEnable", [this] { OnEnable(); });
    } else if (!e && enabledState_) {
        enabledState_ = false;
        rt->OnComponentDisabled(this);
        Runtime::SafeCall(this, "OnDisable", [this] { OnDisable(); });
    }
}

Coroutine Component::StartCoroutine(Routine r) {
    Runtime* rt = Runtime::Current();
    if (!rt || !r.valid()) return {};
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogWarning("StartCoroutine: '" + name() +
                          "' is inactive; the routine does not start");
        return {};
    }
    return rt->routines().Start(this, std::move(r));
}

void Component::StopCoroutine(Coroutine& c) {
    if (Runtime* rt = Runtime::Current()) rt->routines().Stop(c);
    c = {};
}

void Component::StopAllCoroutines() {
    if (routineHead_ < 0) return;
    if (Runtime* rt = Runtime::Current()) rt->routines().StopAll(this);
    // The pending invokes were routines of this component and have just been stopped, so their
    // handles go too.
    if (hasInvokes_) invokes_->clear();
}

Component::InvokeList& Component::Invokes() {
    if (!hasInvokes_) {
        invokes_ = new InvokeList;
        hasInvokes_ = true;
    }
    return *invokes_;
}

namespace {
// `fn` is taken by value so that it lives in the coroutine's frame; a reference would dangle once
// Invoke returned.
Routine InvokeAfter(float delay, std::function<void()> fn) {
    co_await WaitForSeconds(delay);
    fn();
}
}  // namespace

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    InvokeList& invokes = Invokes();
    // Clears out calls that have already run, since a finished routine does not remove its own
    // entry.
    std::erase_if(invokes, [](const PendingInvoke& p) {
        Runtime* rt = Runtime::Current();
        return !rt || !rt->routines().IsRunning(p.routine);
    });
    Coroutine c = StartCoroutine(InvokeAfter(delay, std::move(fn)));
    // An empty handle means the routine did not start, for example on an inactive object, so
    // nothing is recorded.
    if (c) invokes.push_back({name, c});
}

void Component::CancelInvoke(const std::string& name) {
    if (!hasInvokes_) return;
    Runtime* rt = Runtime::Current();
    // Several pending calls may share a name; all of them are stopped before their entries are
    // erased.
    for (auto& p : *invokes_)
        if (p.name == name && rt) rt->routines().Stop(p.routine);
    std::erase_if(*invokes_, [&](const PendingInvoke& p) { return p.name == name; });
}

void Component::CancelInvoke() {
    if (!hasInvokes_) return;
    Runtime* rt = Runtime::Current();
    for (auto& p : *invokes_)
        if (rt) rt->routines().Stop(p.routine);
    invokes_->clear();
}

bool Component::IsInvoking(const std::string& name) const {
    if (!hasInvokes_) return false;
    Runtime* rt = Runtime::Current();
    for (auto& p : *invokes_)
        if (p.name == name && rt && rt->routines().IsRunning(p.routine)) return true;
    return false;
}

}  // namespace engine
