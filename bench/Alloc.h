// Counting allocator of the benchmark binary: every operator new is counted, so a benchmark
// can report heap allocations per iteration.
#pragma once
#include <cstddef>

namespace engine_bench {
size_t AllocCount();
}

/// Sets the "allocs/iter" counter from the count taken before the benchmark loop.
#define BENCH_REPORT_ALLOCS(state, before)                                              \
    (state).counters["allocs/iter"] =                                                   \
        benchmark::Counter(static_cast<double>(engine_bench::AllocCount() - (before)) / \
                           static_cast<double>((state).iterations() ? (state).iterations() : 1))
