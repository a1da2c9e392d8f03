#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/sdl/FramePacer.h"

using namespace engine;
using namespace std::chrono_literals;
using sdl::FramePacer;

namespace {

// A loop on a made-up clock: each frame takes `work`, then the pacer may sleep.
struct Loop {
    FramePacer::Clock::time_point t{1s};
    std::vector<FramePacer::Clock::duration> sleeps;
    FramePacer pacer;

    Loop(bool vsync, int hz)
        : pacer(
              vsync, hz, [this] { return t; },
              [this](FramePacer::Clock::time_point until) {
                  sleeps.push_back(until - t);
                  t = until;
              }) {}

    // Runs `frames` frames; returns the time they took.
    FramePacer::Clock::duration Run(int frames, FramePacer::Clock::duration work,
                                    bool hidden = false, int fps = 60) {
        auto start = t;
        for (int i = 0; i < frames; ++i) {
            t += work;
            pacer.EndFrame(hidden, fps);
        }
        return t - start;
    }
};

TEST(FramePacer, WithoutVsyncQuickFramesAreHeldToTheCap) {
    Loop loop(false, 60);
    auto took = loop.Run(120, 1ms);
    // Two seconds at 60 a second, give or take the first frame's slot.
    EXPECT_GT(took, 1980ms);
    EXPECT_LT(took, 2020ms);
    // A 30-a-second cap halves the rate; no cap runs flat out.
    EXPECT_GT(loop.Run(30, 1ms, false, 30), 990ms);
    loop.sleeps.clear();
    EXPECT_EQ(loop.Run(100, 1ms, false, 0), 100ms);
    EXPECT_TRUE(loop.sleeps.empty());
}

TEST(FramePacer, SlowFramesAreNotSleptOnNorMadeUpAfterwards) {
    Loop loop(false, 60);
    EXPECT_EQ(loop.Run(10, 40ms), 400ms);
    EXPECT_TRUE(loop.sleeps.empty());
    // After a long stall the next quick frames start a new schedule: no burst to catch up.
    loop.Run(1, 2s);
    loop.sleeps.clear();
    loop.Run(3, 1ms);
    ASSERT_EQ(loop.sleeps.size(), 3u);
    for (auto s : loop.sleeps) EXPECT_GT(s, 14ms);
}

TEST(FramePacer, RealVsyncPacesAloneAndAHiddenWindowIsCapped) {
    Loop loop(true, 60);
    loop.Run(240, 16667us);  // presents that wait for the display
    loop.Run(240, 16400us);  // a display a little faster than it says
    EXPECT_TRUE(loop.sleeps.empty());
    EXPECT_TRUE(loop.pacer.vsync());
    // Minimised, nothing is presented, so nothing waits: the cap holds the loop.
    EXPECT_GT(loop.Run(60, 1ms, true), 980ms);
    EXPECT_TRUE(loop.pacer.vsync());
}

TEST(FramePacer, AVsyncThatDoesNotHoldTheRateIsCappedAfterASecond) {
    Debug::SetEchoToStderr(false);
    Loop loop(true, 60);
    loop.Run(1100, 1ms);  // over a second of frames far above 60 a second
    EXPECT_FALSE(loop.pacer.vsync());
    loop.sleeps.clear();
    EXPECT_GT(loop.Run(60, 1ms), 980ms);
    // Drawing-bound frames at 75 a second are not a 60 Hz display's either.
    Loop slow(true, 60);
    slow.Run(100, 13333us);
    EXPECT_FALSE(slow.pacer.vsync());
    Debug::SetEchoToStderr(true);
}

}  // namespace
