// Counting allocator of the benchmark binary: every operator new is counted, so a benchmark
// can report heap allocations per iteration. And the goals: a benchmark that misses its goal
// (CPU time or allocations per iteration) reports an error and the binary exits with 1.
#pragma once
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine_bench {
size_t AllocCount();

/// CPU time of this thread in milliseconds: the goals hold on a busy machine too.
inline double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

/// Whether some benchmark missed its goal in this run.
bool& GoalMissed();

/// Reports the goal and fails the benchmark when `ms` or `allocs` (per iteration) is over it;
/// a negative goal for the time checks the allocations alone.
inline void CheckGoal(benchmark::State& state, double ms, double allocs, double goalMs,
                      double goalAllocs) {
    state.counters["cpu_ms"] = ms;
    if (goalMs >= 0) state.counters["goal_ms"] = goalMs;
    if ((goalMs >= 0 && ms > goalMs) || allocs > goalAllocs) {
        GoalMissed() = true;
        state.SkipWithError(("over the goal: " + std::to_string(ms) + " ms (goal " +
                             std::to_string(goalMs) + "), " + std::to_string(allocs) +
                             " allocs (goal " + std::to_string(goalAllocs) + ")")
                                .c_str());
    }
}

/// A small deterministic generator for placing things.
struct Rng {
    uint32_t s = 12345;
    float Next() {  // 0..1
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};
}  // namespace engine_bench

/// Sets the "allocs/iter" counter from the count taken before the benchmark loop.
#define BENCH_REPORT_ALLOCS(state, before)                                              \
    (state).counters["allocs/iter"] =                                                   \
        benchmark::Counter(static_cast<double>(engine_bench::AllocCount() - (before)) / \
                           static_cast<double>((state).iterations() ? (state).iterations() : 1))
