#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace engine {

RoutineScheduler* CurrentScheduler() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->routines() : nullptr;
}

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double until, std::function<bool()> cond,
             Coroutine other) {
    auto& p = h.promise();
    if (p.scheduler) p.scheduler->SetWait(p.slot, kind, until, std::move(cond), other);
}
double ScaledNow() {
    RoutineScheduler* s = CurrentScheduler();
    return s ? s->scaledNow() : 0;
}
double RealNow() {
    RoutineScheduler* s = CurrentScheduler();
    return s ? s->realNow() : 0;
}
}  // namespace detail

bool WaitForRoutine::await_ready() const noexcept {
    RoutineScheduler* s = CurrentScheduler();
    return !s || !s->IsRunning(other);
}

namespace {

// Waits are given in float seconds: twenty waits of 0.6f add up to a hair over 12 s, which must
// still end on the frame at 12 s.
constexpr double kTimeSlack = 1e-5;

// Free frames by size class of 64 bytes up to 16 KiB; larger frames go to the heap. Each thread
// keeps its own lists (routines live on the main thread; a frame freed elsewhere just joins
// that thread's list). Frames are kept for reuse, never given back.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 256;
struct FreeFrame {
    FreeFrame* next;
};
thread_local FreeFrame* t_freeFrames[kFrameClasses] = {};
thread_local std::size_t t_framesMade[kFrameClasses] = {};

std::size_t FrameClass(std::size_t size) {
    return (size + kFrameStep - 1) / kFrameStep;  // 1..; 0 only for size 0
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c == 0 || c >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* f = t_freeFrames[c]) {
        t_freeFrames[c] = f->next;
        return f;
    }
    // A list run dry makes as many again as it has made (at least 64, at most 256 at once):
    // a fight that puts one more routine of a kind out than ever before then finds it ready
    // in all but the rarest frames, instead of going to the heap for each new high. The
    // floor is a crowd's worth (every weapon of an explore run cooling at once): from 16,
    // the 17th weapon to cool at once a long way into a fight still found its list dry.
    const std::size_t more = std::clamp<std::size_t>(t_framesMade[c], 64, 256);
    for (std::size_t k = 1; k < more; ++k) {
        auto* spare = static_cast<FreeFrame*>(::operator new(c* kFrameStep));
        spare->next = t_freeFrames[c];
        t_freeFrames[c] = spare;
    }
    t_framesMade[c] += more;
    return ::operator new(c* kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (c == 0 || c >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = t_freeFrames[c];
    t_freeFrames[c] = f;
}

Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    Coroutine child;
    if (scheduler && slot >= 0) child = scheduler->StartNested(slot, std::move(nested));
    return NestedAwaiter{child};
}

void Routine::promise_type::NestedAwaiter::await_suspend(std::coroutine_handle<promise_type> h) {
    auto& p = h.promise();
    if (p.scheduler) p.scheduler->SetNestedWait(p.slot, child);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : slots_)
        if (s.h) s.h.destroy();
}

bool RoutineScheduler::Alive(Coroutine c) const {
    return c.slot >= 0 && static_cast<size_t>(c.slot) < slots_.size() &&
           slots_[static_cast<size_t>(c.slot)].gen == c.gen &&
           slots_[static_cast<size_t>(c.slot)].state != State::Free;
}

bool RoutineScheduler::IsRunning(Coroutine c) const {
    if (!Alive(c)) return false;
    return !slots_[static_cast<size_t>(c.slot)].stopRequested;
}

Coroutine RoutineScheduler::StartNested(int32_t parentSlot, Routine r) {
    Component* owner = slots_[static_cast<size_t>(parentSlot)].owner;
    return Start(owner, std::move(r));
}

Coroutine RoutineScheduler::Start(Component* owner, Routine r) {
    Routine::Handle h = r.Release();
    if (!h) return {};
    int32_t idx;
    if (freeHead_ >= 0) {
        idx = freeHead_;
        freeHead_ = slots_[static_cast<size_t>(idx)].nextFree;
    } else {
        idx = static_cast<int32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[static_cast<size_t>(idx)];
    s.h = h;
    s.owner = owner;
    s.state = State::Waiting;
    s.stopRequested = false;
    s.nested = false;
    s.kind = detail::WaitKind::NextFrame;
    ++waiting_[static_cast<int>(s.kind)];
    s.nextFree = -1;
    // Link into the owner's list so deactivation can stop exactly its routines.
    s.prevOwned = -1;
    s.nextOwned = owner->routineHead_;
    if (owner->routineHead_ >= 0) slots_[static_cast<size_t>(owner->routineHead_)].prevOwned = idx;
    owner->routineHead_ = idx;
    h.promise().scheduler = this;
    h.promise().slot = idx;
    ++liveCount_;
    Coroutine c{idx, s.gen};
    live_.push_back({idx, s.gen});
    Resume(idx);
    return Alive(c) ? c : Coroutine{};
}

void RoutineScheduler::SetWait(int32_t slot, detail::WaitKind kind, double until,
                               std::function<bool()> cond, Coroutine other) {
    Slot& s = slots_[static_cast<size_t>(slot)];
    // The awaitables give the deadline from now; move it to the routine's scheduled time.
    if (kind == detail::WaitKind::Seconds) until += s.scheduledScaled - scaledNow_;
    if (kind == detail::WaitKind::Realtime) until += s.scheduledReal - realNow_;
    s.kind = kind;
    s.until = until;
    s.cond = std::move(cond);
    s.other = other;
    s.nested = false;
}

void RoutineScheduler::SetNestedWait(int32_t slot, Coroutine child) {
    SetWait(slot, detail::WaitKind::Routine, 0, {}, child);
    slots_[static_cast<size_t>(slot)].nested = true;
}

void RoutineScheduler::Resume(int32_t idx) {
    Slot* s = &slots_[static_cast<size_t>(idx)];
    --waiting_[static_cast<int>(s->kind)];
    // A timed wait that ends stands for its deadline, which passed during this frame; anything
    // else stands for now. The scheduled time never lags more than a frame, so waits shorter
    // than a frame cannot pile up a debt that would cut a later, longer wait short.
    auto scheduled = [](bool timed, double until, double prev, double now) {
        return timed ? std::clamp(until, std::min(prev, now), now) : now;
    };
    s->scheduledScaled =
        scheduled(s->kind == detail::WaitKind::Seconds, s->until, prevScaled_, scaledNow_);
    s->scheduledReal =
        scheduled(s->kind == detail::WaitKind::Realtime, s->until, prevReal_, realNow_);
    s->state = State::Running;
    Routine::Handle h = s->h;
    Component* owner = s->owner;
    h.resume();  // may start or stop routines: slots_ can grow, so re-fetch after
    s = &slots_[static_cast<size_t>(idx)];
    s->state = State::Waiting;
    ++waiting_[static_cast<int>(s->kind)];
    NoteDeadline(*s);
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Debug::LogException(owner->typeName() + " routine", e.what());
        } catch (...) {
            Debug::LogException(owner->typeName() + " routine", "unknown exception");
        }
        Release(idx);
        return;
    }
    if (h.done() || s->stopRequested) Release(idx);
}

void RoutineScheduler::Release(int32_t idx, bool withNested) {
    Slot& s = slots_[static_cast<size_t>(idx)];
    if (s.state == State::Free) return;
    if (s.state == State::Running) {
        s.stopRequested = true;  // finishes its step, then Resume releases it
        return;
    }
    Routine::Handle h = s.h;
    --waiting_[static_cast<int>(s.kind)];
    // A routine stopped while it awaits its nested routine takes that one with it; one that
    // ended waits on nothing.
    const Coroutine child =
        withNested && s.kind == detail::WaitKind::Routine && s.nested ? s.other : Coroutine{};
    s.nested = false;
    // Unlink from the owner.
    if (s.prevOwned >= 0)
        slots_[static_cast<size_t>(s.prevOwned)].nextOwned = s.nextOwned;
    else if (s.owner)
        s.owner->routineHead_ = s.nextOwned;
    if (s.nextOwned >= 0) slots_[static_cast<size_t>(s.nextOwned)].prevOwned = s.prevOwned;
    s.h = {};
    s.owner = nullptr;
    s.cond = nullptr;
    s.state = State::Free;
    ++s.gen;
    s.nextFree = freeHead_;
    freeHead_ = idx;
    --liveCount_;
    ++deadEntries_;
    // Destroying the frame runs the routine's local destructors, which may call back in.
    if (h) h.destroy();
    if (child) Stop(child);
}

void RoutineScheduler::Stop(Coroutine c) {
    if (!Alive(c)) return;
    Slot& s = slots_[static_cast<size_t>(c.slot)];
    if (s.state == State::Running) {
        s.stopRequested = true;
        return;
    }
    Release(c.slot);
}

void RoutineScheduler::StopAll(Component* owner) {
    int32_t idx = owner->routineHead_;
    while (idx >= 0) {
        int32_t next = slots_[static_cast<size_t>(idx)].nextOwned;
        Slot& s = slots_[static_cast<size_t>(idx)];
        if (s.state == State::Running) {
            s.stopRequested = true;
            // Stays linked until its step ends; detach it from the owner so a dying owner
            // leaves nothing pointing at it.
        } else {
            // Nested routines run on the same owner: this walk reaches them itself.
            Release(idx, false);
        }
        idx = next;
    }
    // Running routines that were only marked keep their owner link until released.
}

bool RoutineScheduler::Ready(const Slot& s) const {
    switch (s.kind) {
        case detail::WaitKind::NextFrame:
            return true;
        case detail::WaitKind::Seconds:
            return scaledNow_ >= s.until - kTimeSlack;
        case detail::WaitKind::Realtime:
            return realNow_ >= s.until - kTimeSlack;
        case detail::WaitKind::Until:
            return !s.cond || s.cond();
        case detail::WaitKind::Routine:
            return !IsRunning(s.other);
        case detail::WaitKind::EndOfFrame:
        case detail::WaitKind::FixedUpdate:
            return true;  // their phase is the wake-up
    }
    return false;
}

void RoutineScheduler::NoteDeadline(const Slot& s) {
    if (s.kind == detail::WaitKind::Seconds)
        nextScaled_ = std::min(nextScaled_, s.until - kTimeSlack);
    if (s.kind == detail::WaitKind::Realtime) nextReal_ = std::min(nextReal_, s.until - kTimeSlack);
}

void RoutineScheduler::RunPhase(bool (*match)(detail::WaitKind), bool timed) {
    if (timed) {
        // Most routines wait on a time: skip the scan until the earliest deadline is reached.
        using K = detail::WaitKind;
        bool others = waiting_[static_cast<int>(K::NextFrame)] ||
                      waiting_[static_cast<int>(K::Until)] ||
                      waiting_[static_cast<int>(K::Routine)];
        if (!others && scaledNow_ < nextScaled_ && realNow_ < nextReal_) return;
        nextScaled_ = nextReal_ = std::numeric_limits<double>::infinity();
    } else {
        bool any = false;
        for (int k = 0; k < kKinds; ++k)
            if (waiting_[k] && match(static_cast<detail::WaitKind>(k))) any = true;
        if (!any) return;
    }
    ++phaseDepth_;
    size_t n = live_.size();  // routines started during the phase wait for the next one
    for (size_t i = 0; i < n; ++i) {
        LiveEntry e = live_[i];
        Slot& s = slots_[static_cast<size_t>(e.slot)];
        if (s.gen != e.gen || s.state != State::Waiting || s.stopRequested) continue;
        if (!match(s.kind)) continue;
        bool ready;
        try {
            ready = Ready(s);
        } catch (const std::exception& ex) {
            Debug::LogException(s.owner->typeName() + " routine condition", ex.what());
            Release(e.slot);
            continue;
        }
        if (ready)
            Resume(e.slot);
        else
            NoteDeadline(s);
    }
    --phaseDepth_;
    if (phaseDepth_ == 0 && deadEntries_ > 64 && deadEntries_ * 2 > live_.size()) Compact();
}

void RoutineScheduler::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        const LiveEntry& e = live_[r];
        const Slot& s = slots_[static_cast<size_t>(e.slot)];
        if (s.gen == e.gen && s.state != State::Free) live_[w++] = e;
    }
    live_.resize(w);
    deadEntries_ = 0;
}

void RoutineScheduler::RunFramePhase() {
    RunPhase(
        [](detail::WaitKind k) {
            return k != detail::WaitKind::EndOfFrame && k != detail::WaitKind::FixedUpdate;
        },
        true);
}
void RoutineScheduler::RunEndOfFramePhase() {
    RunPhase([](detail::WaitKind k) { return k == detail::WaitKind::EndOfFrame; }, false);
}
void RoutineScheduler::RunFixedPhase() {
    RunPhase([](detail::WaitKind k) { return k == detail::WaitKind::FixedUpdate; }, false);
}

}  // namespace engine
