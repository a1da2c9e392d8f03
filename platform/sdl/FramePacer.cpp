#include "platform/sdl/FramePacer.h"

#include <thread>

#include "platform/core/Log.h"

namespace engine::sdl {

FramePacer::FramePacer(bool vsync, int displayHz, Now now, SleepUntil sleepUntil)
    : vsync_(vsync),
      displayHz_(displayHz > 0 ? displayHz : 60),
      now_(std::move(now)),
      sleepUntil_(std::move(sleepUntil)) {}

void FramePacer::DefaultSleep(Clock::time_point t) {
    std::this_thread::sleep_until(t);
}

void FramePacer::EndFrame(bool hidden, int framesPerSecond) {
    Clock::time_point now = now_();
    if (!hidden) CheckVsync(now);
    if ((vsync_ && !hidden) || framesPerSecond <= 0) {
        start_ = {};
        return;
    }
    auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / framesPerSecond));
    // Each frame has its slot after the one before; a frame that overran its slot (a slow one,
    // a stop in a debugger) starts the schedule again from now: no burst to catch up.
    Clock::time_point due = start_ + period;
    if (start_ == Clock::time_point{} || now >= due) {
        start_ = now;
        return;
    }
    sleepUntil_(due);
    start_ = due;
}

void FramePacer::CheckVsync(Clock::time_point now) {
    // Counts the frames of each second; more than the display can show means no real vsync.
    if (!vsync_) return;
    if (windowStart_ == Clock::time_point{}) {
        windowStart_ = now;
        frames_ = 0;
        return;
    }
    ++frames_;
    if (now - windowStart_ < std::chrono::seconds(1)) return;
    // A tenth over the display's rate: a real vsync cannot show more, whatever the jitter.
    if (frames_ > displayHz_ + displayHz_ / 10 + 1) {
        vsync_ = false;
        Debug::Log("Window: the renderer's vsync does not hold the frame rate; capping it at " +
                   std::to_string(displayHz_) + " a second or the set rate");
    }
    frames_ = 0;
    windowStart_ = now;
}

}  // namespace engine::sdl
