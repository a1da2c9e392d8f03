/*
 * Runs the registered benchmarks on the SDL backends; the exit code is 1 for an unrecognized
 * argument or a missed goal.
 */
#include <benchmark/benchmark.h>

#include "Alloc.h"
#include "platform/core/Log.h"
#include "platform/sdl/Backends.h"

int main(int argc, char** argv) {
    engine::Debug::SetEchoToStderr(false);
    engine::sdl::InstallBackends();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return engine_bench::GoalMissed() ? 1 : 0;
}
