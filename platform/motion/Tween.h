/// Handles to running tweens. A `Tween` names one record of the current runtime's TweenSystem by
/// slot and generation, so a handle to a finished or killed tween is detected, never followed:
/// its setters do nothing and IsActive() is false. Make tweens with the functions in Tweens.h.
/// Settings (ease, delay, loops, relative, update mode, callbacks) take effect if given before the
/// tween starts, i.e. in the frame it is made. Main thread only.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/motion/Ease.h"

namespace engine {

class Object;
class TweenSystem;

enum class LoopType : uint8_t {
    Restart,  // every pass runs from the start value to the end value
    Yoyo,     // passes alternate forwards and backwards
};

class Tween {
public:
    Tween() = default;

    /// Ease of the tween (no effect on shakes and sequences' timing of children).
    Tween& SetEase(Ease e);
    /// Seconds before it starts; the start value is read when it starts.
    Tween& SetDelay(float seconds);
    /// Number of passes (1 = once, -1 = endless); values below -1 and 0 mean once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// True: runs on real time, ignoring the time scale; false: follows the time scale.
    Tween& SetUpdate(bool ignoreTimeScale);
    /// Ties a value tween to an object: it stops by itself once that object is destroyed, and
    /// Tweens::Kill(object) reaches it.
    Tween& SetTarget(const Object* target);
    /// Called once when the delay is over and the tween starts.
    Tween& OnStart(std::function<void()> fn);
    /// Called once when the last pass ends, or on Complete().
    Tween& OnComplete(std::function<void()> fn);

    /// Stops it where it is; with `complete`, first jumps to the end (and runs OnComplete).
    void Kill(bool complete = false);
    /// Jumps to the end value, runs the callbacks it has not run, and ends the tween.
    void Complete();

    /// Still running or waiting out its delay.
    bool IsActive() const;
    /// Active and past its delay.
    bool IsPlaying() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

protected:
    friend class TweenSystem;
    Tween(uint32_t slot, uint32_t gen) : slot_(slot), gen_(gen) {}
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;  // 0 never names a live record
};

/// Tweens placed on one timeline. Add children in the frame they and the sequence are made; the
/// sequence then owns them (their own update mode is ignored; the sequence's counts).
class Sequence : public Tween {
public:
    Sequence() = default;
    /// After everything added so far.
    Sequence& Append(Tween t);
    /// At the same time as the last appended or joined tween.
    Sequence& Join(Tween t);
    /// At `seconds` from the sequence's start.
    Sequence& Insert(float seconds, Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);

private:
    friend class TweenSystem;
    using Tween::Tween;
};

}  // namespace engine
