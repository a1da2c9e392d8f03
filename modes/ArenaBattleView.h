/// What the arena battle shows on the heads-up display: the countdown before the fight, the two
/// sides' gauges and the result panel. The display implements it; the arena scene finds it
/// through GameManager::gameUIManager and fights without one (tests, benchmarks: the fight
/// starts at once and no result is shown).
#pragma once
#include <cstdint>
#include <functional>

namespace vosk {

class ArenaBattleView {
public:
    /// Names, full gauges, 3-2-1 and the intro; then `callback` starts the fight.
    virtual void ArenaBattleCountdown(std::function<void()> callback) = 0;
    /// Fills of 0 to 1: alive over the units the side started with.
    virtual void UpdateArenaPlayerHPGauge(float hp) = 0;
    virtual void UpdateArenaEnemyHPGauge(float hp) = 0;
    /// The result panel: won or lost, the rank the fight was about, the points it earned.
    virtual void ArenaShowResult(bool clear, int64_t rank, int arenaPoint) = 0;

protected:
    ~ArenaBattleView() = default;
};

}  // namespace vosk
