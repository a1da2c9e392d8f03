// The real game brought to its free town for the frame benchmarks: a data folder of its own, a
// backend that takes each frame's draw list and draws nothing (so the SDL draw is left out), the
// title tapped, the town reached and the day's check-in closed as a player closes it. Then
// Measure runs one whole frame of the runtime per iteration (update, physics, routines, tweens,
// the presentation's draw list) and reports CPU time and allocations per frame.
#pragma once
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <memory>
#include <string>
#include <vector>

#include "Alloc.h"
#include "DataDir.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderBackend.h"

namespace vosk {
class Character;
class GameManager;
}  // namespace vosk

namespace engine_bench {

/// The hit effects the units play, each once: the benches fill their pool beyond what a long
/// fight has out at once, so no hit makes an effect during the frames counted.
std::vector<std::string> HitEffectNames(const std::vector<vosk::Character*>& units);

constexpr float kDt = 1.f / 60.f;
/// Health of a unit that must not die while frames are measured.
constexpr int kTough = 10'000'000;

/// Takes the draw list and draws nothing.
struct ListOnlyBackend : engine::RenderBackend {
    void OutputSize(int& w, int& h) const override { w = 640, h = 1136; }
    void Render(const engine::DrawList& list) override {
        ++frames;
        commands = list.commands.size();
    }
    bool RenderToPixels(const engine::DrawList&, engine::Texture2D&) override { return false; }
    int frames = 0;
    size_t commands = 0;  // of the last list
};

template <class F>
void StepUntil(engine::Runtime& rt, float seconds, F done) {
    for (int i = 0; i < static_cast<int>(seconds / kDt) && !done(); ++i) rt.Step(kDt);
}

class GameFixture {
public:
    /// `name` names the data folder. Fails the benchmark (ok() false) when the town never comes.
    GameFixture(benchmark::State& state, const std::string& name);
    ~GameFixture();
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    bool ok() const { return ok_; }
    /// The town's wandering zombies, all of them, and `spare` idle ones back in their pool, as a
    /// town open a while has them (they come one a minute up to their number, and one that dies
    /// comes back a minute later from the pool, new when no idle one is there). Then a minute of
    /// frames, so the appearance already under way has come. False without a town spawner.
    bool FillTownZombies(int spare);
    /// Reports `why` and marks the fixture failed; Measure then does nothing.
    void Fail(const char* why);

    engine::Runtime& rt() { return *rt_; }
    vosk::GameManager* gm() const { return gm_; }
    const ListOnlyBackend& backend() const { return backend_; }
    void Run(float seconds) { rt_->Run(seconds, kDt); }

    /// The measured frames: `before()` then one step per iteration; CPU time and allocations of
    /// both are counted. Sets cpu_ms, allocs/frame and draw_commands and checks the goals.
    template <class F>
    void Measure(double goalMs, F before) {
        if (!ok_) return;
        size_t allocs = 0;
        int64_t frames = 0;
        double cpuMs = 0;
#ifdef CALLGRIND_START_INSTRUMENTATION
        // Profiles of the measured frames alone: valgrind --tool=callgrind --instr-atstart=no.
        CALLGRIND_START_INSTRUMENTATION;
#endif
        for (auto _ : state_) {
            const size_t allocsBefore = AllocCount();
            const double cpuBefore = ThreadCpuMs();
            before();
            rt_->Step(kDt);
            cpuMs += ThreadCpuMs() - cpuBefore;
            allocs += AllocCount() - allocsBefore;
            ++frames;
        }
#ifdef CALLGRIND_STOP_INSTRUMENTATION
        CALLGRIND_STOP_INSTRUMENTATION;
#endif
        const double n = static_cast<double>(frames ? frames : 1);
        state_.counters["allocs/frame"] = static_cast<double>(allocs) / n;
        state_.counters["draw_commands"] = static_cast<double>(backend_.commands);
        CheckGoal(state_, cpuMs / n, static_cast<double>(allocs) / n, goalMs, 0);
    }
    void Measure(double goalMs) {
        Measure(goalMs, [] {});
    }
    /// Frames measured so far (after Measure).
    int64_t frames() const {
        return static_cast<int64_t>(state_.iterations());
    }

private:
    benchmark::State& state_;
    DataDir data_;
    ListOnlyBackend backend_;
    std::unique_ptr<engine::Runtime> rt_;
    vosk::GameManager* gm_ = nullptr;
    bool ok_ = true;
};

}  // namespace engine_bench
