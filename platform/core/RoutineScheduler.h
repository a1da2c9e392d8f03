/// Runs the routines of one runtime. Owned by the Runtime; components reach it through
/// StartCoroutine. Slots are recycled, so a waiting routine costs no allocation per frame.
#pragma once
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `r` on `owner` and runs its first step now.
    Coroutine Start(Component* owner, Routine r);
    /// Starts `r` on the owner of the routine in `parentSlot` (a nested `co_await Routine`).
    Coroutine StartNested(int32_t parentSlot, Routine r);
    void Stop(Coroutine c);
    void StopAll(Component* owner);
    bool IsRunning(Coroutine c) const;

    /// Phases the runtime calls.
    void RunFramePhase();  // next frame, seconds, real time, conditions, other routines
    void RunEndOfFramePhase();
    void RunFixedPhase();

    size_t LiveCount() const { return liveCount_; }

    // Used by the awaitables. A timed wait (Seconds, Realtime) is counted from the routine's
    // scheduled time: the deadline it woke for when its last wait was of that clock, else now.
    // Repeated waits thus keep their pace, whatever the frame rate.
    void SetWait(int32_t slot, detail::WaitKind kind, double until, std::function<bool()> cond,
                 Coroutine other);
    /// Waits for `child`, a routine started by `co_await` that belongs to this one: stopping
    /// this one stops it too.
    void SetNestedWait(int32_t slot, Coroutine child);
    void SetClock(double scaled, double real) {
        prevScaled_ = scaledNow_, prevReal_ = realNow_;
        scaledNow_ = scaled, realNow_ = real;
    }
    double scaledNow() const { return scaledNow_; }
    double realNow() const { return realNow_; }

private:
    enum class State : uint8_t { Free, Waiting, Running };
    struct Slot {
        Routine::Handle h;
        Component* owner = nullptr;
        uint32_t gen = 1;
        State state = State::Free;
        bool stopRequested = false;
        detail::WaitKind kind = detail::WaitKind::NextFrame;
        double until = 0;
        // The time the routine's running step stands for on each clock: the deadline it woke
        // for after a timed wait of that clock, else the frame's time.
        double scheduledScaled = 0, scheduledReal = 0;
        std::function<bool()> cond;
        Coroutine other;
        bool nested = false;  // `other` is this routine's own nested routine
        int32_t prevOwned = -1, nextOwned = -1;
        int32_t nextFree = -1;
    };
    struct LiveEntry {
        int32_t slot;
        uint32_t gen;
    };

    bool Alive(Coroutine c) const;
    void Resume(int32_t slot);
    /// Frees the slot; with `withNested` a nested routine it awaits is stopped too.
    void Release(int32_t slot, bool withNested = true);
    bool Ready(const Slot& s) const;
    void RunPhase(bool (*match)(detail::WaitKind), bool timed);
    void NoteDeadline(const Slot& s);
    void Compact();

    std::vector<Slot> slots_;
    std::vector<LiveEntry> live_;
    int32_t freeHead_ = -1;
    size_t liveCount_ = 0;
    size_t deadEntries_ = 0;
    int phaseDepth_ = 0;
    static constexpr int kKinds = 7;
    int waiting_[kKinds] = {};              // waiting routines by wait kind
    double nextScaled_ = 0, nextReal_ = 0;  // lower bounds of the earliest time deadlines
    double scaledNow_ = 0, realNow_ = 0;
    double prevScaled_ = 0, prevReal_ = 0;  // the clocks of the frame before
};

/// The scheduler of the current runtime (for the awaitables).
RoutineScheduler* CurrentScheduler();

}  // namespace engine
