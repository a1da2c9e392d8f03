/// Timed routines: C++20 coroutines owned by a component and stepped by the runtime.
/// A routine is started with Component::StartCoroutine, which runs its first step at once; it
/// stops when its component's object is switched off or destroyed, or by handle. Stopping a
/// routine from inside its own step is allowed: the step finishes and the routine never resumes.
///
///   engine::Routine Blink() {
///       for (;;) { Toggle(); co_await engine::WaitForSeconds(0.5f); }
///   }
///   handle = StartCoroutine(Blink());
///
/// GCC 12 destroys the temporaries of a `co_await` operand twice: a WaitUntil whose condition
/// captures anything with a destructor (a shared_ptr, a string) must be a named local first:
///   engine::WaitUntil ready([state] { return state->done; });
///   co_await ready;
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

/// Handle of a started routine; empty when the routine ended in its first step.
struct Coroutine {
    int32_t slot = -1;
    uint32_t gen = 0;
    explicit operator bool() const { return slot >= 0; }
    bool operator==(const Coroutine&) const = default;
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        int32_t slot = -1;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Frames come from free lists by size (units start a routine per attack and per move),
        // so routines cycling through a battle allocate nothing once the lists are warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // `co_await OtherRoutine()` starts it on the same owner and waits for its end.
        struct NestedAwaiter {
            Coroutine child;
            bool await_ready() const noexcept { return !child; }
            void await_suspend(std::coroutine_handle<promise_type> h);
            void await_resume() const noexcept {}
        };
        NestedAwaiter await_transform(Routine&& nested);
        template <class A>
        A&& await_transform(A&& a) noexcept {
            return std::forward<A>(a);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

namespace detail {
enum class WaitKind : uint8_t {
    NextFrame,
    Seconds,
    Realtime,
    EndOfFrame,
    FixedUpdate,
    Until,
    Routine
};
/// Sets what the running routine `h` waits for. Used by the awaitables below.
void SetWait(Routine::Handle h, WaitKind kind, double until = 0, std::function<bool()> cond = {},
             Coroutine other = {});
double ScaledNow();
double RealNow();
}  // namespace detail

/// Base of the waits: all suspend and are woken by the scheduler.
template <detail::WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, K); }
    void await_resume() const noexcept {}
};
/// Resume on the next frame, after the per-frame hooks.
struct NextFrame : SimpleWait<detail::WaitKind::NextFrame> {};
/// Resume at the end of the frame, after late hooks and tweens, before drawing.
struct WaitForEndOfFrame : SimpleWait<detail::WaitKind::EndOfFrame> {};
/// Resume after the next fixed step.
struct WaitForFixedUpdate : SimpleWait<detail::WaitKind::FixedUpdate> {};

/// Scaled seconds: stands still while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, detail::WaitKind::Seconds, detail::ScaledNow() + seconds);
    }
    void await_resume() const noexcept {}
};

/// Real-time seconds: ignores the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, detail::WaitKind::Realtime, detail::RealNow() + seconds);
    }
    void await_resume() const noexcept {}
};

/// Resume on the first frame (routine phase) at which `condition` is true; checked once a frame.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        detail::SetWait(h, detail::WaitKind::Until, 0, std::move(condition));
    }
    void await_resume() const noexcept {}
};

/// Wait until another started routine has ended (finished or stopped).
struct WaitForRoutine {
    Coroutine other;
    explicit WaitForRoutine(Coroutine c) : other(c) {}
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, detail::WaitKind::Routine, 0, {}, other);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
