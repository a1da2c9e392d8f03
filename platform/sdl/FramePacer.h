/// Holds the window's loop to the frame cap when the display does not: a renderer without
/// vsync (a software one, a remote desktop) presents at once, and a minimised window presents
/// nothing, so the loop would spin a core drawing frames nobody waits for. A renderer that
/// claims vsync yet runs well above the display's rate is not paced by it either, and is
/// capped from then on. Needs no SDL: the clock and the sleep are handed in.
#pragma once
#include <chrono>
#include <functional>

namespace engine::sdl {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    /// `displayHz` 0 or less: unknown, taken as 60.
    FramePacer(bool vsync, int displayHz, Now now = Clock::now,
               SleepUntil sleepUntil = DefaultSleep);

    /// Called once a frame after it was presented (or not, when `hidden`); sleeps until the
    /// frame's slot at `framesPerSecond` (0 or less: no cap) when nothing else paces the loop.
    void EndFrame(bool hidden, int framesPerSecond);

    /// Whether the renderer's vsync is still trusted to pace the frames.
    bool vsync() const { return vsync_; }

private:
    static void DefaultSleep(Clock::time_point t);
    void CheckVsync(Clock::time_point now);

    bool vsync_;
    int displayHz_;
    Now now_;
    SleepUntil sleepUntil_;
    int frames_ = 0;
    Clock::time_point windowStart_{};
    Clock::time_point start_{};  // when the current frame's slot began
};

}  // namespace engine::sdl
