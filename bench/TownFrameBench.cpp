// One frame of the idle town in the real town scene: the title, then the town of a new game with
// its buildings, the survivors wandering and the workers by the headquarters, the town's zombies
// up to their number, the buildings' name and progress markers and the heads-up display; the
// day's check-in closed. One iteration is one whole frame of the runtime (update, physics,
// routines, tweens, layout, the presentation's draw list); the backend takes the list and draws
// nothing.
// Counters: units and markers switched on, allocations per frame, draw commands per frame.
#include <benchmark/benchmark.h>

#include "GameFixture.h"
#include "platform/core/GameObject.h"
#include "ui/Indicator.h"
#include "units/Character.h"

using namespace vosk;

static void BM_TownFrame(benchmark::State& state) {
    engine_bench::GameFixture game(state, "vosk-town-frame-bench");
    if (!game.ok()) return;
    if (!game.FillTownZombies(8)) return game.Fail("the town has no zombie spawner");
    // The figures walk, the markers follow them and the lists fill.
    game.Run(10);

    int units = 0, markers = 0;
    for (Character* c : engine::FindObjectsOfType<Character>())
        units += c->isActiveAndEnabled() ? 1 : 0;
    for (Indicator* m : engine::FindObjectsOfType<Indicator>())
        markers += m->isActiveAndEnabled() ? 1 : 0;
    game.Measure(0.5);
    state.counters["units"] = units;
    state.counters["markers"] = markers;
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
