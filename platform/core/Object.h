/// Liveness of engine objects. Every GameObject and Component gets a handle when made; the handle
/// dies when the object is really destroyed (end of frame after Destroy). `Ref<T>` pairs a pointer
/// with its handle, so a stale reference reads empty instead of dangling. Main thread only.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectHandle {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t gen = 0;
    constexpr bool operator==(const ObjectHandle&) const = default;
};

namespace detail {
/// Generation of every handle slot (slot 0 is never live) and the free slots. Plain arrays in a
/// constant-initialised record, never freed: objects destroyed at exit still find their
/// handles, and a read or a free needs no guard (a function's static checks one on every call).
/// The free list has room for every slot, so freeing never grows it: a lane cleared at once
/// frees thousands of handles for a few instructions each.
struct HandleTable {
    uint32_t* gens = nullptr;
    uint32_t* freeSlots = nullptr;
    size_t size = 0;  // slots made, slot 0 included
    size_t capacity = 0;
    size_t freeCount = 0;
};
inline constinit HandleTable g_handles;
ObjectHandle AllocHandle();
// Inline: every Ref read asks it (contact notices, destruction, scene walks).
inline bool HandleAlive(ObjectHandle h) {
    return h.index != 0 && h.index < g_handles.size && g_handles.gens[h.index] == h.gen;
}
// Inline: every object's destructor calls it.
inline void FreeHandle(ObjectHandle h) {
    if (!HandleAlive(h)) return;
    ++g_handles.gens[h.index];
    g_handles.freeSlots[g_handles.freeCount++] = h.index;
}
}  // namespace detail

/// Thrown when a member is reached through an empty or stale Ref; the runtime catches it at the
/// component boundary and logs it like any other exception.
class MissingReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object() : handle_(detail::AllocHandle()) {}
    virtual ~Object() { detail::FreeHandle(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle handle() const { return handle_; }
    /// True once Destroy was called on this object (or an ancestor), before it takes effect.
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    bool destroyPending_ = false;

private:
    ObjectHandle handle_;
};

/// A checked reference to a GameObject or Component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), handle_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    /// The object, or nullptr once it has been destroyed.
    T* get() const { return ptr_ && detail::HandleAlive(handle_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throw MissingReferenceException("reference to a destroyed or missing object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() { *this = Ref(); }

    /// Same referent (two empty references are equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    ObjectHandle handle_;
};

/// True while `p` is a live object (false for nullptr). For code that must test a raw pointer it
/// got from the engine in this frame.
inline bool IsAlive(const Object* p) {
    return p && detail::HandleAlive(p->handle());
}

}  // namespace engine
